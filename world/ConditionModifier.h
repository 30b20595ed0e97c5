#pragma once
// Lets its sleep time show only while every custom condition passes (checked without a
// conversation, so the kinds that read one fail).

#include "core/CustomDialogueCondition.h"
#include "world/SleepTimeModifier.h"

#include <vector>

class ConditionModifier : public SleepTimeModifier {
  public:
    std::vector<CustomDialogueCondition> conditions;

    template <class V> void Reflect(V& v) {
        SleepTimeModifier::Reflect(v);
        v.Field("conditions", conditions);
    }

    /// Every condition in order, stopping at the first failure (a RANDOM one draws only if reached).
    bool Check(CubicleSleepTime* rolled) override;
};
