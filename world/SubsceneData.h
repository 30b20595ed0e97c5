#pragma once
// The registry of a subscene (a sleep scene's content loaded into a location). It never becomes
// current: making it current joins it to the current registry's subscenes, which drive it.

#include "world/SceneData.h"

class SubsceneData : public SceneData {
  public:
    template <class V> void Reflect(V& v) { SceneData::Reflect(v); }

    /// Joins the current registry (once); the current registry and the list by name stay as they are.
    void SetCurrentScene() override;
};
