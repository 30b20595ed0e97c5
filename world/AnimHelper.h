#pragma once
// A mover that steps a sprite along a path once a UI tick, driven by its scene's registry or, on an
// activity's object, by itself.
// Stand-in: the step does nothing; no path, no movement.

#include "platform/Component.h"
#include "platform/Reflect.h"

class AnimHelper : public engine::Behaviour {
  public:
    template <class V> void Reflect(V& v) { (void)v; }

    /// One step, called by the scene registry's UI update.
    virtual void UpdateBySceneData();
};
