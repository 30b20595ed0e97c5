#pragma once
// A marker component kept in scene data; its creation step does nothing, so its object is not
// kept across scene loads by it.

#include "platform/Component.h"
#include "platform/Reflect.h"

class OvelDontDestroyOnLoad : public engine::Behaviour {
  public:
    template <class V> void Reflect(V& v) { (void)v; }
};
