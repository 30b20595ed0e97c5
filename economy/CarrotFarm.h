#pragma once
// The carrot crop in the main scene's garden.
// Least body: the calls the game manager makes, counted; the carrot crop replaces it.

#include "platform/Component.h"
#include "platform/Reflect.h"

class CarrotFarm : public engine::Behaviour {
  public:
    bool ready = false;     ///< whether the crop can be harvested (least body: set by scene or test)
    int collects = 0;       ///< CollectCarrot calls
    int timeUpdates = 0;    ///< UpdateTime calls
    int carrotUpdates = 0;  ///< UpdateCarrot calls

    template <class V> void Reflect(V& v) { v.Field("ready", ready); }

    bool Ready() const { return ready; }
    /// A tap on the crop.
    void CollectCarrot() { ++collects; }
    /// The once-per-second refresh of the stage and countdown text.
    void UpdateTime() { ++timeUpdates; }
    /// Reloads the crop from the save.
    void UpdateCarrot() { ++carrotUpdates; }
};
