// The hour window of the game clock.

#include "core/GameManager.h"
#include "world/CubicleSleepTime.h"

#include <string>

bool CubicleSleepTime::Timing::Check() const {
    if (StartHour == 0 && EndHour == 24) return true;
    return CheckHour(GameManager::CurrentTime().Hour());
}

// Expects 0 to 24. The 0 and 24 case must come first, or 0 would read "0am" and 24 "12pm".
std::string CubicleSleepTime::Timing::ConvertHour(int hour) {
    if (hour == 0 || hour == 24) return "12am";
    if (hour < 12) return std::to_string(hour) + "am";
    if (hour == 12) return "12pm";
    return std::to_string(hour - 12) + "pm";
}

// The whole-day window, 0 to 24, reads "12am - 12am".
std::string CubicleSleepTime::Timing::ToString() const {
    return ConvertHour(StartHour) + " - " + ConvertHour(EndHour);
}
