#pragma once
// Scene helpers bound in scene data.

#include "platform/Component.h"
#include "platform/Reflect.h"

class SceneUtils : public engine::Behaviour {
  public:
    template <class V> void Reflect(V& v) { (void)v; }
    template <class M> static void ReflectMethods(M& m) { m.Method("loadScene", &SceneUtils::loadScene); }

    /// Loads the scene at that build index in single mode; an index outside the build list is
    /// logged and loads nothing.
    void loadScene(int sceneId);
};
