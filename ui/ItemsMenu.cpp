/*
 * Opens and closes the bag panel by moving a progress value between 0 and 1 and sizing the panel
 * from it. ToggleItems flips the flag and refills the grid on opening. Update then does the
 * visible work each frame: it activates the panel, runs the grid's drag step, and deactivates the
 * panel only once it has shrunk fully.
 */
#include "ui/ItemsMenu.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "ui/UIController.h"

NIBU_COMPONENT(ItemsMenu);

namespace {

void SetButtonSprite(const UIController* ui, const std::string& sprite) {
    engine::Button* button = ui ? ui->itemsBtn.Get() : nullptr;
    auto* image = button ? button->gameObject().GetComponent<engine::Image>() : nullptr;
    // Update calls this repeatedly, so the sprite is written only when it differs; an empty name
    // leaves the picture alone.
    if (image && !sprite.empty() && image->sprite != sprite) image->sprite = sprite;
}

} // namespace

void ItemsMenu::ToggleItems() {
    itemsOpened = !itemsOpened;
    if (itemsOpened) itemScroll.Check();
}

void ItemsMenu::Update() {
    const float dt = engine::Time::deltaTime();
    const UIController* ui = UIController::instance;
    engine::Image* panel = itemsMenu.Get();
    if (itemsOpened) {
        SetButtonSprite(ui, openBag);
        if (panel && !panel->gameObject().activeSelf()) panel->gameObject().SetActive(true);
        // Two units a second, so opening takes half a second; a toggle midway turns back from the
        // current value.
        if (itemsMenuProgress < 1.f)
            itemsMenuProgress += 2.f * dt;
        else
            itemsMenuProgress = 1.f;
        itemScroll.ItemUpdate();
    } else {
        if (itemsMenuProgress > 0.f) itemsMenuProgress -= 2.f * dt;
        if (itemsMenuProgress <= 0.f) {
            itemsMenuProgress = 0.f;
            if (panel && panel->gameObject().activeSelf()) panel->gameObject().SetActive(false);
            // The bag stays open on the button while the button's bounce runs.
            SetButtonSprite(ui, ui && ui->itemsBounce < 1.f ? openBag : closedBag);
        }
        // A drag the closing panel cut short ends now, so taps work again next time.
        if (itemScroll.dragging) itemScroll.ItemUpdate();
    }
    if (!panel || !ui) return;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&panel->gameObject().transform())) {
        // The blend is unclamped so that a curve value above 1 overshoots: t = 1.1 gives 1064 x
        // 855.
        const float t = ui->bounceCurve.Evaluate(itemsMenuProgress);
        rect->sizeDelta = {engine::Mathf::LerpUnclamped(kClosedSize.x, kOpenSize.x, t),
                           engine::Mathf::LerpUnclamped(kClosedSize.y, kOpenSize.y, t)};
    }
}
