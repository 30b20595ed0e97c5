#pragma once
// A sprite sequence stepped by its owner once a frame.
// Least body: counts steps; the interactive props replace it.

#include "platform/Component.h"
#include "platform/Reflect.h"

class SimpleAnim : public engine::Behaviour {
  public:
    int steps = 0; ///< RunAnim calls

    template <class V> void Reflect(V& v) { (void)v; }

    void RunAnim() { ++steps; }
};
