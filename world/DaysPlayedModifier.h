#pragma once
// Lets its sleep time show only from (MORETHAN) or before (LESSTHAN) a number of days played.

#include "world/SleepTimeModifier.h"

class DaysPlayedModifier : public SleepTimeModifier {
  public:
    enum class DaysCheckParam : int {
        MORETHAN = 0,
        LESSTHAN = 1
    };

    int daysPlayed = 0;
    DaysCheckParam checkParams = DaysCheckParam::MORETHAN;

    template <class V> void Reflect(V& v) {
        SleepTimeModifier::Reflect(v);
        v.Field("daysPlayed", daysPlayed);
        v.Field("checkParams", checkParams);
    }

    /// MORETHAN: the game manager's daysPlayed >= daysPlayed; LESSTHAN: below. Without a game
    /// manager the count is 0.
    bool Check(CubicleSleepTime* rolled) override;
};

NIBU_REFLECT_ENUM(DaysPlayedModifier::DaysCheckParam, "DaysPlayedModifier+DaysCheckParam",
                  {"MORETHAN", DaysPlayedModifier::DaysCheckParam::MORETHAN},
                  {"LESSTHAN", DaysPlayedModifier::DaysCheckParam::LESSTHAN});
