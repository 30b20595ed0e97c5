#pragma once
// A tappable balloon carrying carrots, part of a rolled sleep spot. A tap pays 1 to 5 carrots as
// pickups once, stamps the sleep spot as used, and the empty balloon rises away; until then it
// hovers about where it was placed. The press on its collider (OnMouseDown) collects it; Collect()
// is also bound for scene buttons and `call`.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

namespace engine {
class GameObject;
}
class CubicleSleepTime;

class CarrotBalloon : public engine::Behaviour {
  public:
    float hoverTimer = 0.f;                       ///< seconds since the last re-target
    float hoverOffset = 1.f;                      ///< seconds between re-targets
    bool collected = false;                       ///< paid already
    engine::Ref<engine::GameObject> carrotSprite; ///< the carrot hanging below
    engine::Vector3 targetPosition;               ///< where the balloon drifts to
    engine::Ref<CubicleSleepTime> sleepTime;      ///< the sleep spot it belongs to

    template <class V> void Reflect(V& v) {
        v.Field("hoverTimer", hoverTimer);
        v.Field("hoverOffset", hoverOffset);
        v.Field("collected", collected);
        v.Field("carrotSprite", carrotSprite);
        v.Field("targetPosition", targetPosition);
        v.Field("sleepTime", sleepTime);
    }
    template <class M> static void ReflectMethods(M& m) { m.Method("Collect", &CarrotBalloon::Collect); }

    /// The tap: once only, pays a random 1..5 carrots as pickups and lets the balloon rise.
    void Collect();

    void OnMouseDown() override { Collect(); }
    void Start() override;
    void Update() override;
};
