#pragma once
// A world prop that reacts to a tap.
// The tap dispatch finds it by tag and calls OnTap; the prop plays no reaction.

#include "platform/Component.h"
#include "platform/Reflect.h"

class InteractItem : public engine::Behaviour {
  public:
    template <class V> void Reflect(V& v) { (void)v; }

    virtual void OnTap() {}
};
