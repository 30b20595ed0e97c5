#pragma once
// A world prop that reacts to a tap.
// Least body: counts taps; the interactive props replace it.

#include "platform/Component.h"
#include "platform/Reflect.h"

class InteractItem : public engine::Behaviour {
  public:
    int taps = 0; ///< OnTap calls

    template <class V> void Reflect(V& v) { (void)v; }

    void OnTap() { ++taps; }
};
