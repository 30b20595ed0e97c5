/*
 * Gates a sleep time on the calendar date, ignoring the year.
 */
#include "world/SpecificDayModifier.h"

#include "core/GameManager.h"
#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(SpecificDayModifier);

bool SpecificDayModifier::Check(CubicleSleepTime* rolled) {
    (void)rolled;
    const engine::DateTime now = GameManager::CurrentTime();
    // The inequality flips the match under ReverseCheck: day 25, month 12 then fails only on 25
    // December.
    return (now.Day() == day && now.Month() == month) != ReverseCheck;
}
