#pragma once
// A flying carrot pickup: made by the game manager's carrot grants, it bursts out (when forced),
// then homes in on the HUD carrot button and pays its worth there once; or, given an override
// destination, flies there and vanishes without paying (carrots being spent).
// A paying pickup bounces the controller's carrot icon on arrival; the carrot button is the
// controller's coinsBtn. The pickup has no sprite or sound.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

class CarrotBurst : public engine::Behaviour {
  public:
    int reward = 0;                      ///< carrots paid on arrival
    bool overrideDest = false;           ///< fly to overrideDestination and pay nothing
    engine::Vector3 overrideDestination; ///< world position, with overrideDest
    float speed = 2.f;                   ///< start speed of the homing flight (template)
    float burstTime = 0.3f;              ///< seconds of the outward burst before homing (template)

    template <class V> void Reflect(V& v) {
        v.Field("reward", reward);
        v.Field("overrideDest", overrideDest);
        v.Field("overrideDestination", overrideDestination);
        v.Field("speed", speed);
        v.Field("burstTime", burstTime);
        v.Field("paid", paid_);
    }

    /// Starts the flight: with `force` an outward burst (scaled by `forceMultiplier`) first.
    void Explode(bool force, int reward, float forceMultiplier);
    /// Still owes its worth to the carrot button.
    bool Owed() const { return launched_ && !overrideDest && !paid_ && reward > 0; }
    /// Pays its worth now; the landing then pays nothing.
    void PayNow();

    void Update() override;

  private:
    void Land();

    engine::Vector3 velocity_;
    float timer_ = 0.f;
    float homingSpeed_ = 0.f;
    bool launched_ = false;
    bool paid_ = false;
    bool landed_ = false;
};
