/*
 * Gates a sleep time on the stored session count.
 */
#include "world/SessionCountModifier.h"

#include "platform/ComponentRegistry.h"
#include "platform/Prefs.h"

NIBU_COMPONENT(SessionCountModifier);

bool SessionCountModifier::Check(CubicleSleepTime* rolled) {
    (void)rolled;
    const int value = engine::Prefs::GetInt("sessionCount", 0);
    switch (check) {
    case SessionCountCheck::MORETHAN:
        // The bound itself passes here and fails under LESSTHAN: with sessionCount 5, a stored 5
        // passes only under MORETHAN.
        return value >= sessionCount;
    case SessionCountCheck::LESSTHAN:
        return value < sessionCount;
    }
    return true;
}
