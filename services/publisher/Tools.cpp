/*
 * Turns tick counts into stamps by subtracting an epoch and dividing by a unit; the integer
 * division drops any remainder.
 */
#include "services/publisher/Tools.h"

#include "platform/Clock.h"

namespace Zelvar {

std::int64_t Tools::getTimeStamp(engine::DateTime date) {
    // A civil time of 1970-01-01 08:00:01 therefore gives 1000.
    constexpr std::int64_t kZero = engine::DateTime::kUnixEpochTicks + 8 * engine::TimeSpan::TicksPerHour;
    return (date.Ticks() - kZero) / engine::TimeSpan::TicksPerMillisecond;
}

} // namespace Zelvar

namespace ZelvarTools {

std::string Tools::getNowTimeStamp() {
    const std::int64_t ticks = engine::Clock::UtcNow().Ticks() - engine::DateTime::kUnixEpochTicks;
    return std::to_string(ticks / engine::TimeSpan::TicksPerSecond);
}

} // namespace ZelvarTools
