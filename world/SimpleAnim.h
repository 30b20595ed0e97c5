#pragma once
// A sprite sequence stepped by its owner once a frame.
// Its owners call RunAnim each frame; it has no frames to step through.

#include "platform/Component.h"
#include "platform/Reflect.h"

class SimpleAnim : public engine::Behaviour {
  public:
    template <class V> void Reflect(V& v) { (void)v; }

    virtual void RunAnim() {}
};
