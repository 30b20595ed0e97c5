#pragma once
// A button with a long press: held for more than half a second it runs onLongPress once; the
// ordinary click still runs on release, long press or not.

#include "platform/Event.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "platform/UIEvents.h"

class ButtonX : public engine::Button, public engine::PointerDownHandler, public engine::PointerUpHandler {
  public:
    engine::Event onLongPress;
    float pressTimer = 0.f; ///< seconds held since the press
    bool tapped = false;    ///< pressed, and this press has not long-pressed

    template <class V> void Reflect(V& v) {
        Button::Reflect(v);
        v.Field("onLongPress", onLongPress);
        v.Field("pressTimer", pressTimer);
        v.Field("tapped", tapped);
    }

    /// How long a press lasts before it is a long press, seconds.
    static constexpr float kLongPress = 0.5f;

    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;
    void Update() override;
};
