#include "ui/DailyIndicator.h"

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"

#include <string>

NIBU_COMPONENT(DailyIndicator);

void DailyIndicator::Preset(int day) {
    presetDay = day;
    engine::Log::Info("DailyIndicator: Preset " + std::to_string(day));
}
