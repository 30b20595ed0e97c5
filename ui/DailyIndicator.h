#pragma once
// The seven-day prize track inside the daily-prize popup: the game manager presets it to the day
// of the cycle when the popup shows.
// Stand-in: it keeps and logs the preset day; no prize slots, claim or stamp.

#include "platform/Component.h"
#include "platform/Reflect.h"

class DailyIndicator : public engine::Behaviour {
  public:
    int presetDay = -1; ///< the day last preset, 0..6; -1 before the first

    template <class V> void Reflect(V& v) { v.Field("presetDay", presetDay); }

    /// Shows the track at day `day` of the cycle.
    void Preset(int day);
};
