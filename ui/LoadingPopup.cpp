/*
 * Shows the loading popup with its text and closes it some time after CloseDelay is called.
 * CloseDelay triggers the ending animation and arms closeTimer; UIUpdate counts that down and
 * calls Close.
 */
#include "ui/LoadingPopup.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "ui/UIController.h"

NIBU_COMPONENT(LoadingPopup);

engine::Animator* LoadingPopup::Anim() {
    // The assigned animator wins over one on this object; both can be missing, so callers check
    // for null.
    if (engine::Animator* animator = loadingAnim.Get()) return animator;
    return GetComponent<engine::Animator>();
}

void LoadingPopup::Open() {
    UIPage::Open();
    const UIController* ui = UIController::instance;
    // On failure the popup still opens, with the label's previous text.
    if (!ui || ui->uiStrings.size() <= static_cast<std::size_t>(kLoadingString)) {
        engine::Log::Error("LoadingPopup '" + gameObject().Path() + "': the UI controller has no uiStrings[" +
                           std::to_string(kLoadingString) + "] for the loading text");
    } else {
        EditLoadText(ui->uiStrings[kLoadingString].text.Get());
    }
    if (engine::Animator* animator = Anim(); animator && animator->HasParameter("Reset")) animator->SetTrigger("Reset");
}

void LoadingPopup::EditLoadText(const std::string& text) {
    if (engine::Text* label = loadingText.Get()) label->text = text;
}

void LoadingPopup::CloseDelay() {
    if (engine::Animator* animator = Anim(); animator && animator->HasParameter("Done")) animator->SetTrigger("Done");
    // A repeated call starts the full delay again.
    closeTimer = kCloseDelay;
}

void LoadingPopup::UIUpdate() {
    // An update while hidden drops a pending countdown.
    if (!IsVisible() || closeTimer <= 0.f) {
        closeTimer = 0.f;
        return;
    }
    closeTimer -= engine::Time::deltaTime();
    if (closeTimer <= 0.f) {
        // With 0.01 s left, a 0.02 s frame gives -0.01, so the popup closes in that frame.
        closeTimer = 0.f;
        Close();
    }
}
