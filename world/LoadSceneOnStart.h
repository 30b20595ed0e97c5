#pragma once
// Loads one scene, single mode, at its first frame. The sample "LoadingScene" carries one that goes
// straight on to the main scene: no progress bar, no tips, no music.

#include "platform/Component.h"
#include "platform/Reflect.h"

#include <string>

class LoadSceneOnStart : public engine::Behaviour {
  public:
    std::string sceneName; ///< the scene to load

    template <class V> void Reflect(V& v) { v.Field("sceneName", sceneName); }

    void Start() override;
};
