/*
 * Passes a roll when the game clock's date lies in at least one range, with OnChina tested first
 * as a master switch.
 */
#include "world/DateRangeModifier.h"

#include "platform/ComponentRegistry.h"

#include <algorithm>

NIBU_COMPONENT(DateRangeModifier);

bool DateRangeModifier::Check(CubicleSleepTime* rolled) {
    (void)rolled;
    if (!OnChina) return false;
    const engine::DateTime now = GameManager::CurrentTime();
    return std::any_of(dateRanges.begin(), dateRanges.end(), [&](const GameManager::DateRange& r) { return r.Check(now); });
}
