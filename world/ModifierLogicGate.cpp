#include "world/ModifierLogicGate.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(ModifierLogicGate);

bool ModifierLogicGate::Check(CubicleSleepTime* rolled) {
    if (gateType != GateType::OR && gateType != GateType::XOR && gateType != GateType::NAND) return true;
    // A copy: a member's side effects may edit scene lists, this one included.
    const ModifierSnapshot members(modifiers);
    int passed = 0;
    bool any = false;      // some member was evaluated
    bool lastPass = false; // the result of the last member evaluated
    for (const engine::Ref<SleepTimeModifier>& ref : members.list()) {
        SleepTimeModifier* member = ref.Get();
        if (!member) continue;
        const bool result = member->Check(rolled);
        switch (gateType) {
        case GateType::OR:
            if (result) return true;
            break;
        case GateType::XOR:
            if (result && ++passed == 2) return false;
            break;
        case GateType::NAND:
            if (result && any && !lastPass) return true;
            break;
        }
        any = true;
        lastPass = result;
    }
    switch (gateType) {
    case GateType::OR:
        return false;
    case GateType::XOR:
        return passed == 1;
    case GateType::NAND:
        return any && !lastPass;
    }
    return true;
}
