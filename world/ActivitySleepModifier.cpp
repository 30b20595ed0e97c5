/*
 * Tests the saved current activity against a list.
 */
#include "world/ActivitySleepModifier.h"

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"

#include <algorithm>

NIBU_COMPONENT(ActivitySleepModifier);

bool ActivitySleepModifier::Check(CubicleSleepTime* rolled) {
    (void)rolled;
    // With an empty list nothing is listed, so INCLUDE always fails and EXCLUDE always passes.
    const bool listed =
        std::find(activityNums.begin(), activityNums.end(), SaveManager::save.currentActivity) != activityNums.end();
    switch (checkType) {
    case CheckType::INCLUDE:
        return listed;
    case CheckType::EXCLUDE:
        return !listed;
    }
    return true;
}
