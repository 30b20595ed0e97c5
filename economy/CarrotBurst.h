#pragma once
// A flying carrot pickup: made by the game manager's carrot grants, it bursts out (when forced),
// then homes in on the HUD carrot button and pays its worth there once; or, given an override
// destination, flies there and vanishes without paying (carrots being spent).
// The flight runs on the physics step; no sprite or sound. The carrot button is
// UIController.coinsBtn, else the object of the controller's carrot label.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

class CarrotBurst : public engine::Behaviour {
  public:
    engine::Vector2 explodeForce;        ///< burst direction and strength
    float explodeMultiplier = 0.f;       ///< burst speed factor
    float timeAlive = 0.f;               ///< flight clock; the burst advances it at half speed
    float explodeOffset = 0.f;           ///< burst duration (0 without force)
    engine::Vector3 startPos;            ///< not read
    int rewardAmount = 0;                ///< carrots paid on arrival
    bool overrideDest = false;           ///< fly to overrideDestination and pay nothing
    engine::Vector3 overrideDestination; ///< world position, with overrideDest

    template <class V> void Reflect(V& v) {
        v.Field("explodeForce", explodeForce);
        v.Field("explodeMultiplier", explodeMultiplier);
        v.Field("timeAlive", timeAlive);
        v.Field("explodeOffset", explodeOffset);
        v.Field("startPos", startPos);
        v.Field("rewardAmount", rewardAmount);
        v.Field("overrideDest", overrideDest);
        v.Field("overrideDestination", overrideDestination);
        v.Field("paid", paid_);
    }

    /// Distance (x and y) at which a paying pickup reaches the carrot button.
    static constexpr float kButtonReach = 0.3f;
    /// Distance at which a spending pickup reaches its override destination.
    static constexpr float kOverrideReach = 0.1f;

    /// Starts the flight: with `force` an outward burst (scaled by `forceMultiplier`) first.
    void Explode(bool force, int reward, float forceMultiplier);
    /// Still owes its worth to the carrot button.
    bool Owed() const { return launched_ && !overrideDest && !paid_ && rewardAmount > 0; }
    /// Pays its worth now; the landing then pays nothing.
    void PayNow();

    void FixedUpdate() override;

  private:
    void Land();

    bool launched_ = false;
    bool paid_ = false;
    bool landed_ = false;
};
