#pragma once
// A pickup in the world that grants an item when tapped.
// Least body: counts pickups; the interactive props replace it.

#include "platform/Component.h"
#include "platform/Reflect.h"

class AddItemTrigger : public engine::Behaviour {
  public:
    int pickups = 0; ///< PickUpItem calls

    template <class V> void Reflect(V& v) { (void)v; }

    void PickUpItem() { ++pickups; }
};
