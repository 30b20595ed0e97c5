#pragma once
// Lets its sleep time show only while every listed named flag exists (INCLUDE) or none does
// (EXCLUDE).

#include "world/SleepTimeModifier.h"

#include <string>
#include <vector>

class SleepSaveModifier : public SleepTimeModifier {
  public:
    enum class CheckType : int {
        INCLUDE = 0,
        EXCLUDE = 1
    };

    CheckType checkType = CheckType::INCLUDE;
    std::vector<std::string> sleepSaves; ///< flag names, exact

    template <class V> void Reflect(V& v) {
        SleepTimeModifier::Reflect(v);
        v.Field("checkType", checkType);
        v.Field("sleepSaves", sleepSaves);
    }

    bool Check(CubicleSleepTime* rolled) override;
};

NIBU_REFLECT_ENUM(SleepSaveModifier::CheckType, "SleepSaveModifier+CheckType", {"INCLUDE", SleepSaveModifier::CheckType::INCLUDE},
                  {"EXCLUDE", SleepSaveModifier::CheckType::EXCLUDE});
