#pragma once
// The fertiliser and advert-boost display of the main scene; the checks and the scene events that
// hand out fertiliser ask it to refresh.
// Stand-in: the refresh does nothing (no counts shown, no boost timer); using a fertiliser only logs
// the call (no bag is spent, the crop is not fertilised).

#include "platform/Component.h"
#include "platform/Reflect.h"

class FertiliserSystem : public engine::Behaviour {
  public:
    template <class V> void Reflect(V& v) { (void)v; }

    virtual void UpdateFertiliser() {}
    virtual void UseFertiliser();
    virtual void UseSuperFertiliser();
};
