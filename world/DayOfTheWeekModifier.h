#pragma once
// Lets its sleep time show only on one weekday (or, ReverseCheck, on the other six).

#include "world/SleepTimeModifier.h"

class DayOfTheWeekModifier : public SleepTimeModifier {
  public:
    enum class Day : int {
        SUNDAY = 0,
        MONDAY = 1,
        TUESDAY = 2,
        WEDNESDAY = 3,
        THURSDAY = 4,
        FRIDAY = 5,
        SATURDAY = 6
    };

    Day DayOfTheWeek = Day::MONDAY;
    bool ReverseCheck = false;

    template <class V> void Reflect(V& v) {
        SleepTimeModifier::Reflect(v);
        v.Field("DayOfTheWeek", DayOfTheWeek);
        v.Field("ReverseCheck", ReverseCheck);
    }

    /// Logs "SetDay = N, Actual day = M" (Sunday 0) first.
    bool Check(CubicleSleepTime* rolled) override;
};

NIBU_REFLECT_ENUM(DayOfTheWeekModifier::Day, "DayOfTheWeekModifier+Day", {"SUNDAY", DayOfTheWeekModifier::Day::SUNDAY},
                  {"MONDAY", DayOfTheWeekModifier::Day::MONDAY}, {"TUESDAY", DayOfTheWeekModifier::Day::TUESDAY},
                  {"WEDNESDAY", DayOfTheWeekModifier::Day::WEDNESDAY}, {"THURSDAY", DayOfTheWeekModifier::Day::THURSDAY},
                  {"FRIDAY", DayOfTheWeekModifier::Day::FRIDAY}, {"SATURDAY", DayOfTheWeekModifier::Day::SATURDAY});
