/*
 * Gates a sleep time on saved flags, with EXCLUDE negating the save manager's answer.
 */
#include "world/SleepSaveModifier.h"

#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(SleepSaveModifier);

bool SleepSaveModifier::Check(CubicleSleepTime* rolled) {
    (void)rolled;
    switch (checkType) {
    case CheckType::INCLUDE:
        return SaveManager::SaveSleepExists(sleepSaves, false);
    case CheckType::EXCLUDE:
        return !SaveManager::SaveSleepExists(sleepSaves, true);
    }
    // Reached only when checkType holds neither named value; the test then passes.
    return true;
}
