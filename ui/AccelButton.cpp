/*
 * Turns a held press into faster and faster clicks: a press resets the pace, FixedUpdate fires the
 * repeats and speeds them up, and the click handler reads the interval to learn whether a repeat
 * already fired.
 */
#include "ui/AccelButton.h"

#include "platform/ComponentRegistry.h"
#include "platform/Time.h"

#include <cmath>

NIBU_COMPONENT(AccelButton);

void AccelButton::OnPointerDown(const engine::PointerEventData& event) {
    (void)event;
    heldTimer = 0.f;
    held = true;
    clicksPerSecond = kFirstInterval;
    clickMultiplier = 1.f;
}

void AccelButton::OnPointerUp(const engine::PointerEventData& event) {
    (void)event;
    held = false;
}

void AccelButton::OnPointerClick(const engine::PointerEventData& event) {
    // The interval is still the first one only when no repeat fired during this press.
    if (clicksPerSecond >= kFirstInterval) Button::OnPointerClick(event);
}

void AccelButton::FixedUpdate() {
    if (!held) return;
    heldTimer += engine::Time::fixedDeltaTime();
    if (heldTimer <= clicksPerSecond) return;
    heldTimer = 0.f;
    const int clicks = static_cast<int>(std::ceil(clickMultiplier));
    for (int i = 0; i < clicks; ++i)
        Click();
    // Eight divisions take 0.5 to about 0.0195, so the ninth repeat is the first to raise the
    // multiplier.
    if (clicksPerSecond > kFastestInterval)
        clicksPerSecond /= 1.5f;
    else
        clickMultiplier += 1.f;
}
