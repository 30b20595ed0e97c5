#pragma once
// A mover that steps a sprite along a path once a UI tick, driven by its scene's registry or, on an
// activity's object, by itself.
// Least body: counts the registry's steps; the movers replace it.

#include "platform/Component.h"
#include "platform/Reflect.h"

class AnimHelper : public engine::Behaviour {
  public:
    int sceneDataSteps = 0; ///< UpdateBySceneData calls (least body)

    template <class V> void Reflect(V& v) { (void)v; }

    /// One step, called by the scene registry's UI update.
    void UpdateBySceneData();
};
