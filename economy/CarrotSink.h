#pragma once
// Where spent carrots fly: a scene button's event calls Spawn, and `count` pickups leave the HUD
// carrot button for this object's position, where they vanish without paying (the game manager's
// SpawnRemoveCarrots, whose destination a one-argument scene binding cannot carry).

#include "platform/Component.h"
#include "platform/Reflect.h"

class CarrotSink : public engine::Behaviour {
  public:
    int count = 10; ///< pickups per Spawn

    template <class V> void Reflect(V& v) { v.Field("count", count); }
    template <class M> static void ReflectMethods(M& m) { m.Method("Spawn", &CarrotSink::Spawn); }

    void Spawn();
};
