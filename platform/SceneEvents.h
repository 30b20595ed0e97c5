#pragma once
// SceneEvents: event bindings a scene or template runs at points of an object's life, so content
// can start things without code of its own (open a page when a scene starts, stop music when an
// object goes away). Put it on any object; each event runs the calls bound to it in content.
// Its methods let other events act on the object it sits on (show or hide a page, remove a prop).

#include "platform/Component.h"
#include "platform/Event.h"

namespace engine {

class SceneEvents : public Behaviour {
  public:
    Event onStart;   ///< once, before the object's first Update
    Event onEnable;  ///< each time the object becomes active and this enabled
    Event onDisable; ///< each time that ends
    Event onDestroy; ///< when the object is destroyed

    template <class V> void Reflect(V& v) {
        v.Field("onStart", onStart);
        v.Field("onEnable", onEnable);
        v.Field("onDisable", onDisable);
        v.Field("onDestroy", onDestroy);
    }

    /// Activates or deactivates this object.
    void SetActive(bool active);
    /// Destroys this object at the end of the frame.
    void DestroyObject();

    template <class M> static void ReflectMethods(M& m) {
        m.Method("SetActive", &SceneEvents::SetActive);
        m.Method("DestroyObject", &SceneEvents::DestroyObject);
    }

    void Start() override { onStart.Invoke(); }
    void OnEnable() override { onEnable.Invoke(); }
    void OnDisable() override { onDisable.Invoke(); }
    void OnDestroy() override { onDestroy.Invoke(); }
};

} // namespace engine
