// Carrots, grants and the daily prize rule of the game manager.
// The daily prize rule counts its runs (dailyPrizeChecks) and grants nothing. Carrot pickups are
// paid at once: no pickup flies to the HUD.

#include "core/GameManager.h"
#include "core/GameManagerLive.h"
#include "core/GameManagerSave.h"
#include "platform/UI.h"
#include "ui/UIController.h"

#include <string>

namespace {

void ShowCarrots(int carrots) {
    UIController* ui = UIController::instance;
    if (!ui) return;
    if (engine::Text* label = ui->carrotsDisplay.Get()) label->text = std::to_string(carrots);
    if (engine::Text* label = ui->_currency2.Get()) label->text = std::to_string(carrots);
}

} // namespace

void GameManager::DailyPrize() {
    ++dailyPrizeChecks;
}

void GameManager::AddCarrots(int num) {
    Save& save = game_manager::Live();
    save.carrots += num;
    ShowCarrots(save.carrots);
    DelaySave();
}

void GameManager::UseCarrots(int num) {
    Save& save = game_manager::Live();
    save.carrots -= num;
    if (save.carrots <= 0) save.carrots = 0;
    ShowCarrots(save.carrots);
    DelaySave();
}

void GameManager::SpawnCarrots(int count, engine::Vector3 pos, bool noForce) {
    (void)pos;
    (void)noForce;
    AddCarrots(count);
}
