#pragma once
// The fertiliser and advert-boost display of the main scene; the checks and the scene events that
// hand out fertiliser ask it to refresh.
// Stand-in: the refresh does nothing (no counts shown, no boost timer).

#include "platform/Component.h"
#include "platform/Reflect.h"

class FertiliserSystem : public engine::Behaviour {
  public:
    template <class V> void Reflect(V& v) { (void)v; }

    virtual void UpdateFertiliser() {}
};
