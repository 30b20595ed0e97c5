#pragma once
// The fertiliser and advert-boost display of the main scene.
// Least body: the refresh the checks call; the fertiliser system replaces it.

#include "platform/Component.h"
#include "platform/Reflect.h"

class FertiliserSystem : public engine::Behaviour {
  public:
    int refreshes = 0; ///< UpdateFertiliser calls

    template <class V> void Reflect(V& v) { (void)v; }

    void UpdateFertiliser() { ++refreshes; }
};
