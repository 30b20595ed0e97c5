// Carrots, grants and the daily prize rule of the game manager.
// Least body: the daily prize rule is counted only; the carrots and grants replace this file.

#include "core/GameManager.h"

void GameManager::DailyPrize() {
    ++dailyPrizeChecks;
}
