#pragma once
// Hides its own object while the world UI is shown and shows it while the world UI is hidden.
// Once it has hidden itself it no longer runs, so it shows itself again only when something
// else activates it.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

namespace engine {
class GameObject;
}

class fishclose : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> worldUI;

    template <class V> void Reflect(V& v) { v.Field("worldUI", worldUI); }

    void Update() override;
};
