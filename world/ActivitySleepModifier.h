#pragma once
// Lets its sleep time show only during (INCLUDE) or outside (EXCLUDE) the listed activities.

#include "world/SleepTimeModifier.h"

#include <vector>

class ActivitySleepModifier : public SleepTimeModifier {
  public:
    enum class CheckType : int {
        INCLUDE = 0,
        EXCLUDE = 1
    };

    CheckType checkType = CheckType::INCLUDE;
    std::vector<int> activityNums; ///< activity numbers

    template <class V> void Reflect(V& v) {
        SleepTimeModifier::Reflect(v);
        v.Field("checkType", checkType);
        v.Field("activityNums", activityNums);
    }

    /// INCLUDE: the current activity is listed; EXCLUDE: it is not; any other value passes.
    bool Check(CubicleSleepTime* rolled) override;
};

NIBU_REFLECT_ENUM(ActivitySleepModifier::CheckType, "ActivitySleepModifier+CheckType",
                  {"INCLUDE", ActivitySleepModifier::CheckType::INCLUDE}, {"EXCLUDE", ActivitySleepModifier::CheckType::EXCLUDE});
