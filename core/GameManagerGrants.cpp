// Carrots, grants and the daily prize rule of the game manager.
// The daily prize rule counts its runs (dailyPrizeChecks) and grants nothing; the carrot and grant
// rules are not here.

#include "core/GameManager.h"

void GameManager::DailyPrize() {
    ++dailyPrizeChecks;
}
