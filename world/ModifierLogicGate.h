#pragma once
// Combines other modifiers: OR (any passes), XOR (exactly one), NAND (not all). Members are
// evaluated in order with the rolled sleep time and the walk stops as soon as the answer is known,
// so members with side effects (a toggle, a group) run only when reached. An empty list fails.

#include "world/SleepTimeModifier.h"

#include <vector>

class ModifierLogicGate : public SleepTimeModifier {
  public:
    enum class GateType : int {
        OR = 0,
        XOR = 1,
        NAND = 2
    };

    GateType gateType = GateType::OR;
    std::vector<engine::Ref<SleepTimeModifier>> modifiers; ///< members; null entries are skipped

    template <class V> void Reflect(V& v) {
        SleepTimeModifier::Reflect(v);
        v.Field("gateType", gateType);
        v.Field("modifiers", modifiers);
    }

    bool Check(CubicleSleepTime* rolled) override;
};

NIBU_REFLECT_ENUM(ModifierLogicGate::GateType, "ModifierLogicGate+GateType", {"OR", ModifierLogicGate::GateType::OR},
                  {"XOR", ModifierLogicGate::GateType::XOR}, {"NAND", ModifierLogicGate::GateType::NAND});
