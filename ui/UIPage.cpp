#include "ui/UIPage.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Time.h"
#include "ui/Blackout.h"

NIBU_COMPONENT(UIPage);

void UIPage::SetVisible(bool visible) {
    visible_ = visible;
    gameObject().SetActive(visible);
}

void UIPage::Open() {
    visibleTimer = 0.f;
    reverseTimer = false;
    SetVisible(true);
    notified = false;
}

void UIPage::LateUIUpdate() {
    visibleTimer += reverseTimer ? -engine::Time::deltaTime() : engine::Time::deltaTime();
}

void UIPage::Close() {
    SetVisible(false);
}

// The mark only: the menu shows no dot for it.
void UIPage::Notify() {
    notified = true;
}

// Subclasses put their per-frame work here.
void UIPage::UIUpdate() {}

void UIPage::OpenDelay() {
    Blackout* fade = Blackout::instance;
    if (!fade) {
        Open();
        return;
    }
    // The page may be gone by the time the overlay is black.
    const engine::Ref<UIPage> self(this);
    fade->FadeOutSimple([self] {
        UIPage* page = self.Get();
        if (page) page->Open();
        if (Blackout* overlay = Blackout::instance) overlay->FadeInSimple();
    });
}
