/*
 * Registers a modifier that passes each roll, whatever characterName holds.
 */
#include "world/FriendshipConditionModifier.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(FriendshipConditionModifier);

bool FriendshipConditionModifier::Check(CubicleSleepTime* rolled) {
    (void)rolled;
    return true;
}
