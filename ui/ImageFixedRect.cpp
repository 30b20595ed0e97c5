/*
 * Sets sizeDelta from the rectangle's other side; the zero keeps the stretched axis at exactly its
 * anchors' span.
 */
#include "ui/ImageFixedRect.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(ImageFixedRect);

void ImageFixedRect::FixedUpdate() {
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    if (!rect) return;
    if (alwaysSquareH) rect->sizeDelta = engine::Vector2{rect->rect().height, 0.f};
    if (alwaysSquareV) rect->sizeDelta = engine::Vector2{0.f, rect->rect().width};
}
