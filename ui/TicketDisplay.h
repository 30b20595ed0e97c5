#pragma once
// A ticket display placed in scenes. It has no behaviour of its own: its start and per-frame steps
// do nothing, and what it shows is the images and texts the scene gives its object.

#include "platform/Component.h"
#include "platform/Reflect.h"

class TicketDisplay : public engine::Behaviour {
  public:
    template <class V> void Reflect(V& v) { (void)v; }
};
