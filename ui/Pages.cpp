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
NIBU_COMPONENT(GameOverUI);
NIBU_COMPONENT(ItemDisplay);
NIBU_COMPONENT(ItemsMenu);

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

