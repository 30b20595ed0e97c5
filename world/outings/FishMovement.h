#pragma once
// The flying fish of a catch: on the template FishingScript instantiates at the hook. It jumps off
// by a small random impulse, and once it falls it homes in on the bag (the object tagged
// "itemPouch", else the one tagged "Menu"), speeding up; at speed 0.7 it leaves a dust puff and
// is gone.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

namespace engine {
class GameObject;
class Rigidbody2D;
} // namespace engine

class FishMovement : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> pouch;  ///< the bag (tag "itemPouch"), found when enabled
    engine::Ref<engine::GameObject> pouch2; ///< the menu (tag "Menu"), the target without a bag
    int x = 0;                              ///< launch impulse, hundredths
    int y = 0;
    float speed = 0.f;                      ///< homing progress: seconds of falling so far
    engine::Ref<engine::Rigidbody2D> rigid; ///< the fish's body; its own when not set
    bool force = true;                      ///< not read

    template <class V> void Reflect(V& v) {
        v.Field("pouch", pouch);
        v.Field("pouch2", pouch2);
        v.Field("x", x);
        v.Field("y", y);
        v.Field("speed", speed);
        v.Field("rigid", rigid);
        v.Field("force", force);
    }

    void OnEnable() override;
    void FixedUpdate() override;

  private:
    bool landed_ = false; ///< the puff is out; the fish goes at the end of the frame
};
