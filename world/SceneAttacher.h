#pragma once
// Hangs its own object under a root object of another loaded scene (by scene and object name)
// before its first frame, so content of one scene can live inside another's hierarchy.

#include "platform/Component.h"
#include "platform/Reflect.h"

#include <string>

class SceneAttacher : public engine::Behaviour {
  public:
    std::string _SceneName; ///< the loaded scene to attach into
    std::string ObjName;    ///< the root object there to become the child of

    template <class V> void Reflect(V& v) {
        v.Field("_SceneName", _SceneName);
        v.Field("ObjName", ObjName);
    }

    /// Every root named ObjName in turn becomes the parent, so with several the last one wins.
    void Start() override;
};
