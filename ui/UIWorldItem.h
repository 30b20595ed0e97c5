#pragma once
// A UI element pinned over a point of the world (the use-item bubble, the crop's bar, icons).
// Least body: the world point, the position refresh and a stand-in for the element's animator
// triggers ("Open" grows it, "Close" shrinks it, one frame later as an animation would); world
// icons replace it.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

#include <string>
#include <vector>

class UIWorldItem : public engine::Behaviour {
  public:
    engine::Vector3 worldPos;          ///< the world point the element stands for
    int positionUpdates = 0;           ///< UpdatePosition calls
    std::vector<std::string> triggers; ///< animator triggers received, in order

    template <class V> void Reflect(V& v) { v.Field("worldPos", worldPos); }

    /// Puts the element over worldPos on the screen.
    void UpdatePosition() { ++positionUpdates; }
    /// Stands in for the animator's trigger until the engine has animators.
    void SetTrigger(const std::string& trigger);

    void LateUpdate() override;

  private:
    std::string pending_; ///< the trigger the next LateUpdate plays
};
