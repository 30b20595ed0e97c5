/*
 * Gates a roll on the game manager's day count.
 */
#include "world/DaysPlayedModifier.h"

#include "core/GameManager.h"
#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(DaysPlayedModifier);

bool DaysPlayedModifier::Check(CubicleSleepTime* rolled) {
    (void)rolled;
    const int played = GameManager::instance ? GameManager::instance->daysPlayed : 0;
    switch (checkParams) {
    case DaysCheckParam::MORETHAN:
        // The bound itself passes here and fails LESSTHAN: with daysPlayed 3, a count of 3
        // satisfies only MORETHAN.
        return played >= daysPlayed;
    case DaysCheckParam::LESSTHAN:
        return played < daysPlayed;
    }
    return true;
}
