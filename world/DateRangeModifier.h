#pragma once
// Lets its sleep time show only inside one of its month-and-day ranges; with OnChina off it never
// shows (the ranges belong to the one edition that has them).

#include "core/GameManager.h"
#include "world/SleepTimeModifier.h"

#include <vector>

class DateRangeModifier : public SleepTimeModifier {
  public:
    std::vector<GameManager::DateRange> dateRanges;
    bool OnChina = true;

    template <class V> void Reflect(V& v) {
        SleepTimeModifier::Reflect(v);
        v.Field("dateRanges", dateRanges);
        v.Field("OnChina", OnChina);
    }

    /// False with OnChina off or no range; else whether any range holds the game clock's date.
    bool Check(CubicleSleepTime* rolled) override;
};
