/*
 * Fits the shown part of the texture to the rectangle's shape and scrolls it every frame.
 * fittedSize_ links the two: Update refits when the current size differs from it.
 */
#include "ui/FixTileRawImage.h"

#include "platform/ComponentRegistry.h"
#include "platform/Time.h"
#include "ui/RawImageScroll.h"

#include <cmath>

NIBU_COMPONENT(FixTileRawImage);

void FixTileRawImage::RemoveTexture() {
    texture.clear();
    textureObject.reset();
    color.a = 0.f;
}

void FixTileRawImage::OnRectTransformDimensionsChange() {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&transform());
    if (!rect) return;
    const engine::Vector2 size = rect->rect().size();
    // Stored before the collapse test, so an empty rectangle is not refitted on each frame.
    fittedSize_ = size;
    // A collapsed rectangle has no shape to keep square.
    if (!(size.x > 0.f) || !(size.y > 0.f) || !std::isfinite(size.x) || !std::isfinite(size.y)) return;
    // With tileScale 2, a 200 x 100 rectangle has aspect 2 and shows 4 x 2 tiles; 100 x 200 shows
    // 2 x 4.
    const float aspect = size.x / size.y;
    if (aspect > 1.f) {
        uvRect.width = aspect * tileScale;
        uvRect.height = tileScale;
    } else {
        uvRect.width = tileScale;
        uvRect.height = tileScale / aspect;
    }
}

void FixTileRawImage::Update() {
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&transform())) {
        const engine::Vector2 size = rect->rect().size();
        if (size.x != fittedSize_.x || size.y != fittedSize_.y) OnRectTransformDimensionsChange();
    }
    RawImageScroll::Scroll(*this, scrollSpeed, engine::Time::deltaTime());
}
