#pragma once
// The fishing rod's highlight: once Highlight is called (bound in the scene) its sprite pulses
// from clear to white once a second, until a scene is loaded additively, which clears it.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

namespace engine {
class SpriteRenderer;
}

class FishingRod : public engine::Behaviour {
  public:
    engine::Ref<engine::SpriteRenderer> sr; ///< the rod's sprite
    bool highlighted = false;

    template <class V> void Reflect(V& v) {
        v.Field("sr", sr);
        v.Field("highlighted", highlighted);
    }
    template <class M> static void ReflectMethods(M& m) { m.Method("Highlight", &FishingRod::Highlight); }

    void Highlight();

    void Awake() override;
    void Update() override;

  private:
    float loadTime_ = 0.f; ///< Time::time at the last scene load (the rod's own making counts)
};
