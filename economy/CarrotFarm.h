#pragma once
// The carrot crop in the main scene's garden: the game manager routes taps on it here, refreshes
// it once a second and reloads it from the save.
// Stand-in: a ready flag that the scene sets; the tap, the refresh and the reload do nothing (no
// growth stages, no countdown text, no harvest).

#include "platform/Component.h"
#include "platform/Reflect.h"

class CarrotFarm : public engine::Behaviour {
  public:
    bool ready = false; ///< whether the crop can be harvested

    template <class V> void Reflect(V& v) { v.Field("ready", ready); }

    bool Ready() const { return ready; }
    /// A tap on the crop.
    virtual void CollectCarrot() {}
    /// The once-per-second refresh of the stage and countdown text.
    virtual void UpdateTime() {}
    /// Reloads the crop from the save.
    virtual void UpdateCarrot() {}
};
