#pragma once
// A pickup in the world that grants an item when tapped.
// The tap dispatch finds it by tag and calls PickUpItem, which grants nothing.

#include "platform/Component.h"
#include "platform/Reflect.h"

class AddItemTrigger : public engine::Behaviour {
  public:
    template <class V> void Reflect(V& v) { (void)v; }

    virtual void PickUpItem() {}
};
