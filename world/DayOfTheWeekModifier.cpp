/*
 * Compares the game clock's weekday with the configured one, logging both numbers before giving
 * the verdict.
 */
#include "world/DayOfTheWeekModifier.h"

#include "core/GameManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"

#include <charconv>
#include <string>

NIBU_COMPONENT(DayOfTheWeekModifier);

bool DayOfTheWeekModifier::Check(CubicleSleepTime* rolled) {
    (void)rolled;
    const int set = static_cast<int>(DayOfTheWeek);
    const int today = static_cast<int>(GameManager::CurrentTime().DayOfWeek());
    // One buffer kept for every line (the log copies the text): no temporaries per check.
    thread_local std::string line;
    // Twelve characters hold a sign and ten digits. to_chars writes no terminator, so the end
    // pointer it returns bounds each append.
    char number[12];
    line.assign("SetDay = ");
    line.append(number, std::to_chars(number, number + sizeof number, set).ptr);
    line.append(", Actual day = ");
    line.append(number, std::to_chars(number, number + sizeof number, today).ptr);
    engine::Log::Info(line);
    // On a matching day this is true != ReverseCheck, so setting the flag turns the pass into a
    // failure.
    return (today == set) != ReverseCheck;
}
