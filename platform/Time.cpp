/*
 * Holds the engine's single clock record and answers time queries from it; the writes made here
 * are those of the two setters. deltaTime, time and timeAsDouble switch to the fixed-step values
 * while inFixedStep is set, so the same script code works in both kinds of update. The other
 * getters return their field whatever the step.
 */
#include "platform/Time.h"

#include "platform/Log.h"
#include "platform/World.h"

#include <cmath>
#include <string>

namespace engine {

TimeState& TimeData() {
    static TimeState state;
    return state;
}

float Time::deltaTime() {
    const TimeState& t = TimeData();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return TimeData().unscaledDeltaTime;
}
float Time::time() {
    const TimeState& t = TimeData();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
// The double keeps short frames distinct in long runs: near 100000 s neighbouring floats are about
// 0.008 s apart.
double Time::timeAsDouble() {
    const TimeState& t = TimeData();
    return t.inFixedStep ? t.fixedTime : t.time;
}
float Time::unscaledTime() {
    return static_cast<float>(TimeData().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(TimeData().unscaledTime);
}
float Time::fixedDeltaTime() {
    return TimeData().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // The negated comparison also refuses NaN, for which > is false; isfinite stops infinity.
    if (!(seconds > 0.f) || !std::isfinite(seconds)) {
        Log::Error("Time.fixedDeltaTime must be positive; got " + std::to_string(seconds) + ", kept " +
                   std::to_string(TimeData().fixedDeltaTime));
        return;
    }
    TimeData().fixedDeltaTime = seconds;
}
float Time::fixedTime() {
    return static_cast<float>(TimeData().fixedTime);
}
long long Time::frameCount() {
    return TimeData().frameCount;
}
float Time::timeScale() {
    return TimeData().timeScale;
}
void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.f) || !std::isfinite(scale)) {
        Log::Error("Time.timeScale must be zero or positive; got " + std::to_string(scale) + ", kept " +
                   std::to_string(TimeData().timeScale));
        return;
    }
    TimeData().timeScale = scale;
}
bool Time::inFixedTimeStep() {
    return TimeData().inFixedStep;
}

} // namespace engine
