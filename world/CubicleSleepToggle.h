#pragma once
// Shows exactly one of several objects, picked by weight from the generator the roll seeded, and
// always passes. The running sums are rewritten by every pick.

#include "platform/GameObject.h"
#include "world/SleepTimeModifier.h"

#include <vector>

class CubicleSleepToggle : public SleepTimeModifier {
  public:
    struct SleepObject {
        static constexpr engine::RecordInfo kRecord{"CubicleSleepToggle+SleepObject", engine::RecordKind::Struct};
        engine::Ref<engine::GameObject> sleepObj;
        int chance = 0; ///< weight
        int weight = 0; ///< running sum of chance up to this entry, written by the pick

        template <class V> void Reflect(V& v) {
            v.Field("sleepObj", sleepObj);
            v.Field("chance", chance);
            v.Field("weight", weight);
        }
    };

    std::vector<SleepObject> listOfSleeps;

    template <class V> void Reflect(V& v) {
        SleepTimeModifier::Reflect(v);
        v.Field("listOfSleeps", listOfSleeps);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("RunChecks", &CubicleSleepToggle::RunChecks);
        m.Method("CheckForChance", &CubicleSleepToggle::CheckForChance);
    }

    /// RunChecks, then true.
    bool Check(CubicleSleepTime* rolled) override;
    /// Turns every listed object off, then turns on the one picked.
    void RunChecks();
    /// The pick without turning the others off first.
    void CheckForChance();

  private:
    /// Writes the running sums, draws a in [0, sum] and turns on the entry whose range holds it
    /// (entry 0 takes [.., weight0], entry i takes (weight[i-1], weight[i]]).
    void Pick();
};
