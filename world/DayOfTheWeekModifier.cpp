#include "world/DayOfTheWeekModifier.h"

#include "core/GameManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"

#include <string>

NIBU_COMPONENT(DayOfTheWeekModifier);

bool DayOfTheWeekModifier::Check(CubicleSleepTime* rolled) {
    (void)rolled;
    const int set = static_cast<int>(DayOfTheWeek);
    const int today = static_cast<int>(GameManager::CurrentTime().DayOfWeek());
    engine::Log::Info("SetDay = " + std::to_string(set) + ", Actual day = " + std::to_string(today));
    return (today == set) != ReverseCheck;
}
