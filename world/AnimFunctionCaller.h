#pragma once
// Lets an animation event make a sleep-time object vanish in a puff.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

class CubicleSleepTime;

class AnimFunctionCaller : public engine::Behaviour {
  public:
    engine::Ref<CubicleSleepTime> targetSleepObject;

    template <class V> void Reflect(V& v) { v.Field("targetSleepObject", targetSleepObject); }
    template <class M> static void ReflectMethods(M& m) { m.Method("Poof", &AnimFunctionCaller::Poof); }

    /// targetSleepObject.Poof(); logged when it is unset or gone.
    void Poof();
};
