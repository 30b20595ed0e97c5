/*
 * Shows, hides and times a page, with the flag and the object's active state changed together
 * through SetVisible. Opening and marking news both end by asking the UI controller to refresh its
 * dot, after the news flag has its new value.
 */
#include "ui/UIPage.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Time.h"
#include "ui/Blackout.h"
#include "ui/UIController.h"

NIBU_COMPONENT(UIPage);

void UIPage::SetVisible(bool visible) {
    visible_ = visible;
    gameObject().SetActive(visible);
}

void UIPage::Open() {
    // Both timer fields are reset here, so a countdown has to be set up after Open.
    visibleTimer = 0.f;
    reverseTimer = false;
    SetVisible(true);
    notified = false;
    if (UIController* ui = UIController::instance) ui->NotifsActive();
}

void UIPage::LateUIUpdate() {
    visibleTimer += reverseTimer ? -engine::Time::deltaTime() : engine::Time::deltaTime();
}

void UIPage::Close() {
    SetVisible(false);
}

void UIPage::Notify() {
    notified = true;
    if (UIController* ui = UIController::instance) ui->NotifsActive();
}

// Subclasses put their per-frame work here.
void UIPage::UIUpdate() {}

namespace {

void ShowBackButton() {
    UIController* ui = UIController::instance;
    if (engine::Button* back = ui ? ui->backButton.Get() : nullptr) back->gameObject().SetActive(true);
}

} // namespace

void UIPage::OpenDelay() {
    Blackout* fade = Blackout::instance;
    if (!fade) {
        Open();
        ShowBackButton();
        return;
    }
    // The page may be gone by the time the overlay is black.
    const engine::Ref<UIPage> self(this);
    // If the page is gone, the fade in and the back button still follow, so the screen does not
    // stay black.
    fade->FadeOutSimple([self] {
        if (UIPage* page = self.Get()) page->Open();
        if (Blackout* overlay = Blackout::instance) overlay->FadeInSimple();
        ShowBackButton();
    });
}
