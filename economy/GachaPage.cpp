/*
 * Gives the page the width and height of the canvas's rectangle, once, at Start; if no page
 * rectangle or canvas rectangle is found, the size stays as it was.
 */
#include "economy/GachaPage.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "ui/UIController.h"

NIBU_COMPONENT(GachaPage);

void GachaPage::Start() {
    engine::RectTransform* page = pageTransform.Get();
    if (!page) return;
    const UIController* ui = UIController::instance;
    const engine::Canvas* canvas = ui ? ui->uiCanvas.Get() : nullptr;
    if (!canvas) canvas = page->rootCanvas();
    const auto* canvasRect = canvas ? dynamic_cast<const engine::RectTransform*>(&canvas->transform()) : nullptr;
    if (!canvasRect) return;
    const engine::Rect size = canvasRect->rect();
    // Equals the page's real size only while its anchors coincide.
    page->sizeDelta = {size.width, size.height};
}
