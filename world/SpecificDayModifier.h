#pragma once
// Lets its sleep time show only on one day of the year (or, ReverseCheck, on every other day).

#include "world/SleepTimeModifier.h"

class SpecificDayModifier : public SleepTimeModifier {
  public:
    int day = 0;   ///< day of the month
    int month = 0; ///< 1..12
    bool ReverseCheck = false;

    template <class V> void Reflect(V& v) {
        SleepTimeModifier::Reflect(v);
        v.Field("day", day);
        v.Field("month", month);
        v.Field("ReverseCheck", ReverseCheck);
    }

    bool Check(CubicleSleepTime* rolled) override;
};
