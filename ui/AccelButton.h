#pragma once
// A button that repeats while held: after half a second of holding, its click runs again and
// again, each interval 1.5 times shorter than the last until it falls to 0.02 s; from then on each
// repeat runs one click more than the one before. A press that repeated gives no click on release;
// a shorter press clicks once, on release, like any button. Placed where holding should step
// something quickly; the repeats run on the physics steps.

#include "platform/Reflect.h"
#include "platform/UI.h"
#include "platform/UIEvents.h"

class AccelButton : public engine::Button, public engine::PointerDownHandler, public engine::PointerUpHandler {
  public:
    float heldTimer = 0.f;        ///< seconds since the last repeat (or the press)
    bool held = false;            ///< pressed, and the press not over
    float clicksPerSecond = 0.5f; ///< the current repeat interval, seconds (the name is historical)
    float clickMultiplier = 1.f;  ///< clicks per repeat, rounded up
    float acceleration = 1.f;     ///< editor value; nothing reads it

    template <class V> void Reflect(V& v) {
        Button::Reflect(v);
        v.Field("heldTimer", heldTimer);
        v.Field("held", held);
        v.Field("clicksPerSecond", clicksPerSecond);
        v.Field("clickMultiplier", clickMultiplier);
        v.Field("acceleration", acceleration);
    }

    /// The interval below which repeats stop shortening and start multiplying.
    static constexpr float kFastestInterval = 0.02f;
    /// The interval a press starts with.
    static constexpr float kFirstInterval = 0.5f;

    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;
    void OnPointerClick(const engine::PointerEventData& event) override;
    void FixedUpdate() override;
};
