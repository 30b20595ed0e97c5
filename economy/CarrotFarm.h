#pragma once
// The carrot crop in the main scene's garden: the game manager routes taps on it here, refreshes
// it once a second and reloads it from the save.
// Stand-in: a ready flag that the scene sets and the fertiliser level of the growing crop; a tap on
// a ready crop clears the flag and harvests it (GameManager::CollectCarrot); the refresh and the
// reload do nothing (no growth stages, no countdown text).

#include "platform/Component.h"
#include "platform/Reflect.h"

class CarrotFarm : public engine::Behaviour {
  public:
    bool ready = false;      ///< whether the crop can be harvested
    bool forceReady = false; ///< ready whatever its age; the harvest clears it
    int carrotSize = 0;      ///< fertiliser level of the growing crop, 0..5

    template <class V> void Reflect(V& v) {
        v.Field("ready", ready);
        v.Field("forceReady", forceReady);
        v.Field("carrotSize", carrotSize);
    }

    bool Ready() const { return ready || forceReady; }
    /// A tap on the crop: a ready one is harvested.
    virtual void CollectCarrot();
    /// The once-per-second refresh of the stage and countdown text.
    virtual void UpdateTime() {}
    /// Reloads the crop from the save.
    virtual void UpdateCarrot() {}
};
