#include "ui/Pages.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Animator.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "ui/UIController.h"

NIBU_COMPONENT(ExitPopup);
NIBU_COMPONENT(InfoPopup);
NIBU_COMPONENT(OptionsUIPage);
NIBU_COMPONENT(HelpPage);
NIBU_COMPONENT(LoadingPopup);
NIBU_COMPONENT(GameOverUI);

void HelpPage::Open() {
    UIPage::Open();
    SaveManager::save.helpViewed = true;
}

void HelpPage::Close() {
    const bool wasShown = IsVisible();
    UIPage::Close();
    // Closing a page that was never shown (the controller's start-up sweep) is no visit to help.
    if (GameManager* gm = GameManager::instance; gm && wasShown) gm->DailyPrize();
}

void LoadingPopup::Open() {
    UIPage::Open();
    const UIController* ui = UIController::instance;
    if (!ui || ui->uiStrings.size() <= static_cast<std::size_t>(kLoadingString)) {
        engine::Log::Error("LoadingPopup '" + gameObject().Path() + "': the UI controller has no uiStrings[" +
                           std::to_string(kLoadingString) + "] for the loading text");
        return;
    }
    EditLoadText(ui->uiStrings[kLoadingString].text.Get());
}

void LoadingPopup::EditLoadText(const std::string& text) {
    if (engine::Text* label = loadingText.Get()) label->text = text;
}

void LoadingPopup::Done() {
    if (engine::Animator* animator = GetComponent<engine::Animator>(); animator && animator->HasParameter("Done"))
        animator->SetTrigger("Done");
    if (isActiveAndEnabled())
        StartRoutine(CloseLater());
    else
        Close();
}

engine::Routine LoadingPopup::CloseLater() {
    co_await engine::Wait(1.f);
    Close();
}
