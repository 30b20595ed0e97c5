/*
 * Decides by its own condition list alone, whichever sleep time is rolled.
 */
#include "world/ConditionModifier.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(ConditionModifier);

bool ConditionModifier::Check(CubicleSleepTime* rolled) {
    (void)rolled;
    return CustomDialogueCondition::CheckAll(conditions);
}
