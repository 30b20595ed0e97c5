/*
 * Runs the help popup and the pulsing glow of its button. Open and Close switch the state, the
 * input flags and the save mark at once, while Update does the visible work by easing alpha and
 * position towards the targets of the current state. Open must mark the help as viewed before
 * Close asks for the daily prize again, or that request would lead back to the help.
 */
#include "ui/HelpPage.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "services/publisher/Analytics.h"

NIBU_COMPONENT(HelpPage);
NIBU_COMPONENT(HelpButton);

// ---- HelpPage ----

void HelpPage::PlacePopup(engine::Vector2 at) {
    engine::Image* image = popup.Get();
    if (!image) return;
    // Under a RectTransform the position is relative to the anchors; a plain transform takes it as
    // local x and y and keeps its depth.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&image->transform()))
        rect->anchoredPosition = at;
    else
        image->transform().SetLocalPosition({at.x, at.y, image->transform().localPosition().z});
}

engine::Vector2 HelpPage::PopupPosition() const {
    const engine::Image* image = popup.Get();
    if (!image) return {};
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&image->transform())) return rect->anchoredPosition;
    const engine::Vector3 local = image->transform().localPosition();
    return {local.x, local.y};
}

void HelpPage::Open() {
    // Its object may start inactive in the scene; the frames below need it running.
    gameObject().SetActive(true);
    visibleTimer = 0.f;
    // An earlier close leaves the popup above its place, so each opening puts it back below first.
    PlacePopup(kOpenFrom);
    SaveManager::save.helpViewed = true;
    visible = true;
    if (engine::CanvasGroup* g = group.Get()) {
        g->blocksRaycasts = true;
        g->interactable = true;
    }
    analytics::TutorialStep(kTutorialStep, "Tutorial");
    engine::Log::Warning("TUTORIAL_" + std::to_string(kTutorialStep));
}

void HelpPage::Close() {
    // Read before the flag is cleared, as the prize test at the end depends on it.
    const bool wasVisible = visible;
    visible = false;
    if (engine::CanvasGroup* g = group.Get()) {
        g->blocksRaycasts = false;
        g->interactable = false;
    }
    // Closing a popup that was not shown (a scene reset, a second close) is no visit to help.
    if (GameManager* gm = GameManager::instance; gm && wasVisible) gm->DailyPrize();
}

void HelpPage::Update() {
    const float dt = engine::Time::deltaTime();
    engine::CanvasGroup* g = group.Get();
    if (visible) {
        if (g) g->alpha = engine::Mathf::Lerp(g->alpha, 1.f, kFadeRate * dt);
        visibleTimer += dt;
        PlacePopup(engine::Vector2::Lerp(PopupPosition(), kShownAt, kSlideRate * dt));
        // The delay keeps the press that opened the popup from closing it as well.
        if (engine::Input::GetMouseButtonDown(0) && visibleTimer > kPressDelay) Close();
        return;
    }
    if (g) g->alpha = engine::Mathf::Lerp(g->alpha, 0.f, kFadeRate * dt);
    PlacePopup(engine::Vector2::Lerp(PopupPosition(), kHiddenAt, kSlideRate * dt));
}

// ---- HelpButton ----

void HelpButton::Update() {
    engine::Image* image = glow.Get();
    const float dt = engine::Time::deltaTime();
    if (glowing) {
        timer += dt;
        // PingPong rises from 0 to 1 in the first second and is back at 0 after two, so the reset
        // makes no jump.
        if (timer > kPeriod) timer = 0.f;
        if (image)
            image->color =
                engine::Color::Lerp(engine::Color::clear(), engine::Color::white(), engine::Mathf::PingPong(timer, 1.f));
        return;
    }
    if (image) image->color = engine::Color::Lerp(image->color, engine::Color::clear(), kFadeRate * dt);
}
