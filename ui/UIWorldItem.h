#pragma once
// A UI element pinned over a point of the world (the use-item bubble, the crop's bar, icons).
// Stand-in: the world point, and the animator's triggers played as scale changes ("Open" grows
// it, "Close" shrinks it, one frame later as an animation would); the position refresh does not
// move it on the screen.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

#include <string>

class UIWorldItem : public engine::Behaviour {
  public:
    engine::Vector3 worldPos; ///< the world point the element stands for

    template <class V> void Reflect(V& v) { v.Field("worldPos", worldPos); }

    /// Puts the element over worldPos on the screen.
    virtual void UpdatePosition() {}
    /// The animator's trigger, played by the next LateUpdate.
    virtual void SetTrigger(const std::string& trigger);

    void LateUpdate() override;

  private:
    std::string pending_; ///< the trigger the next LateUpdate plays
};
