/*
 * Fades a notice in and out around two separate states: the page's visibility and `shown`, the
 * direction of the fade. Open sets both, Close clears only `shown`, and UIUpdate moves the alpha
 * and hides the page once the fade-out is done. UIUpdate must therefore keep running after Close.
 */
#include "ui/InfoPopup.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "story/DialogueManager.h"
#include "ui/UIController.h"

NIBU_COMPONENT(InfoPopup);

void InfoPopup::ShowInfo(const std::string& title, const std::string& description) {
    if (engine::Text* label = titleText.Get()) label->text = title;
    if (engine::Text* label = descText.Get()) label->text = description;
    Open();
}

void InfoPopup::ShowInfoText(const std::string& titleAndDescription) {
    const std::size_t bar = titleAndDescription.find('|');
    if (bar == std::string::npos) {
        ShowInfo(titleAndDescription, std::string());
        return;
    }
    // Only the first bar splits, so "a|b|c" gives the title "a" and the description "b|c".
    ShowInfo(titleAndDescription.substr(0, bar), titleAndDescription.substr(bar + 1));
}

void InfoPopup::Open() {
    shown = true;
    SetVisible(true);
    if (engine::CanvasGroup* g = group.Get()) {
        g->blocksRaycasts = true;
        g->alpha = 0.f;
        // Input waits for the fade and the first second.
        g->interactable = false;
    }
    visibleTimer = 0.f;
    const UIController* ui = UIController::instance;
    DialogueManager* talk = ui ? ui->dialogueManager.Get() : nullptr;
    if (const engine::GameObject* page = talk ? talk->_dialoguePage.Get() : nullptr; page && page->activeInHierarchy())
        talk->ForceClose();
}

void InfoPopup::Close() {
    const bool wasShown = shown;
    shown = false;
    // A close while already fading out (or never opened) is not the player closing the notice.
    if (!wasShown) return;
    // Only a count of exactly 7 moves on, so later closes leave the funnel alone.
    if (engine::Prefs::GetString("tutorialTracking", "false") == "false" && engine::Prefs::GetInt("dialogs", 0) == 7) {
        engine::Prefs::SetInt("dialogs", 8);
        engine::Prefs::SetInt("stepTutorial", 10);
        engine::Log::Warning("stepTutorial " + std::to_string(engine::Prefs::GetInt("stepTutorial", 0)));
    }
}

void InfoPopup::UIUpdate() {
    if (!IsVisible()) return;
    engine::CanvasGroup* g = group.Get();
    const float f = kFadeRate * engine::Time::deltaTime();
    if (shown) {
        if (!g) return;
        g->alpha = engine::Mathf::Lerp(g->alpha, 1.f, f);
        // At 60 frames a second the alpha passes 0.9 after about 0.6 s, so the timer is normally
        // the later condition.
        if (g->alpha > kShownAlpha && visibleTimer > kInputDelay) g->interactable = true;
        return;
    }
    // Without a group there is nothing to fade: the close hides the page at once.
    if (!g) {
        SetVisible(false);
        return;
    }
    g->alpha = engine::Mathf::Lerp(g->alpha, 0.f, f);
    // The lerp nears zero without reaching it, hence the threshold. Raycasts stay blocked until
    // here, which keeps taps off the page below during the fade.
    if (g->alpha < kHiddenAlpha) {
        g->blocksRaycasts = false;
        SetVisible(false);
    }
}
