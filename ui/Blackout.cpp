/*
 * Shows, hides and animates a full-screen overlay by running one coroutine per transition. A
 * public request either writes the overlay directly or starts a routine, which sets fadeStatus to
 * a moving state, writes alpha or iris radius at each step, then sets the resting state and runs
 * the callback last. The routines share the overlay image, the iris and transitionDuration, so
 * what one leaves behind is what the next starts from when its caller asks for no reset.
 */
#include "ui/Blackout.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Time.h"
#include "ui/FixTileRawImage.h"
#include "ui/UICircle.h"

#include <utility>

engine::InstanceSlot<Blackout> Blackout::instance{"Blackout"};

NIBU_COMPONENT(Blackout);

void Blackout::Awake() {
    instance.Claim(this);
}

void Blackout::OnDestroy() {
    instance.Release(this);
}

// ---- the overlay ----

namespace {

// The overlay is the scene's `image`, else the Image on the overlay's own object: the game manager
// may make the screen black before this component has woken.
engine::Image* Overlay(const Blackout& fade) {
    if (engine::Image* set = fade.image.Get()) return set;
    return fade.gameObject().GetComponent<engine::Image>();
}

} // namespace

void Blackout::SetAlpha(float alpha) {
    // Only alpha is written, so a colour given earlier keeps its red, green and blue through a
    // fade.
    if (engine::Image* overlay = Overlay(*this)) overlay->color.a = engine::Mathf::Clamp01(alpha);
}

void Blackout::SetBlocking(bool blocks) {
    if (engine::Image* overlay = Overlay(*this)) overlay->raycastTarget = blocks;
}

void Blackout::SetColor(engine::Color color) {
    if (engine::Image* overlay = Overlay(*this)) overlay->color = color;
}

void Blackout::RemoveBacking() {
    if (FixTileRawImage* backing = backingTexture.Get()) backing->RemoveTexture();
}

void Blackout::SetRadius(float radius) {
    if (UICircle* iris = circle.Get()) iris->SetRadius(radius);
}

float Blackout::CircleEase(float t) const {
    return circleCurve.Evaluate(t);
}

// ---- requests ----

void Blackout::SetInstant(FadeStatus status) {
    switch (status) {
    case FadeStatus::White:
        SetBlocking(false);
        SetAlpha(0.f);
        break;
    case FadeStatus::Black:
        SetBlocking(true);
        SetAlpha(1.f);
        break;
    case FadeStatus::FadeToBlack:
        FadeOutSimple({});
        break;
    case FadeStatus::FadeToWhite:
        FadeIn({}, true);
        break;
    }
}

void Blackout::FadeOutSimple(const Callback& onFadeOutEnd) {
    // The test reads fadeStatus, not the overlay's alpha, so a fade still on its way to black does
    // not count as black and a second routine starts.
    if (fadeStatus == FadeStatus::Black) {
        if (onFadeOutEnd) onFadeOutEnd();
        return;
    }
    FadeOut(onFadeOutEnd, true);
}

void Blackout::FadeInSimple(const Callback& onFadeInEnd) {
    FadeIn(onFadeInEnd, true);
}

void Blackout::CircleOutSimple(const Callback& onCircleOutEnd) {
    CircleOut(onCircleOutEnd, true, true);
}

void Blackout::CircleInSimple(const Callback& onCircleInEnd) {
    CircleIn(onCircleInEnd, true, true);
}

engine::RoutineHandle Blackout::FadeOut(Callback onFadeOutEnd, bool resetColor) {
    // The routine takes the callback by value, so it lives in the coroutine's frame across the
    // waits; a reference parameter could dangle after the first one.
    return StartRoutine(FadeOutRoutine(std::move(onFadeOutEnd), resetColor));
}

engine::RoutineHandle Blackout::FadeIn(Callback onFadeInEnd, bool resetColor) {
    return StartRoutine(FadeInRoutine(std::move(onFadeInEnd), resetColor));
}

engine::RoutineHandle Blackout::CircleOut(Callback onCircleOutEnd, bool resetColor, bool resetPosition) {
    return StartRoutine(CircleOutRoutine(std::move(onCircleOutEnd), resetColor, resetPosition));
}

engine::RoutineHandle Blackout::CircleIn(Callback onCircleInEnd, bool resetColor, bool resetPosition) {
    return StartRoutine(CircleInRoutine(std::move(onCircleInEnd), resetColor, resetPosition));
}

// ---- the transitions ----

engine::Routine Blackout::FadeOutRoutine(Callback onEnd, bool resetColor) {
    float timer = 0.f;
    if (resetColor) {
        RemoveBacking();
        // Opaque black is set here, but the loop's first SetAlpha(0) runs before any wait, so no
        // fully black frame shows at the start of the fade.
        SetColor(engine::Color{0.f, 0.f, 0.f, 1.f});
        transitionDuration = kFadeDuration;
    }
    // Input is blocked from the first step, while the overlay is still transparent.
    SetBlocking(true);
    fadeStatus = FadeStatus::FadeToBlack;
    // The duration is read at every step: a transition started meanwhile may change it.
    while (timer < transitionDuration) {
        // With 0.5 s and frames of 0.125 s the alphas are 0, 0.25, 0.5 and 0.75; the loop then
        // ends, and the full value is written after it.
        SetAlpha(timer / transitionDuration);
        timer += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    SetAlpha(1.f);
    // The status changes before the callback runs, so a callback that asks for another
    // FadeOutSimple, or tests FadingInProgress, finds the screen black and at rest.
    fadeStatus = FadeStatus::Black;
    if (onEnd) onEnd();
}

engine::Routine Blackout::FadeInRoutine(Callback onEnd, bool resetColor) {
    float timer = 0.f;
    fadeStatus = FadeStatus::FadeToWhite;
    // Colour and duration are still those the last transition or its caller left, so a coloured
    // fade out is matched by a fade in of the same colour and length. The reset waits until the
    // overlay is clear.
    while (timer < transitionDuration) {
        SetAlpha(1.f - timer / transitionDuration);
        timer += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    SetAlpha(0.f);
    SetBlocking(false);
    fadeStatus = FadeStatus::White;
    if (resetColor) {
        RemoveBacking();
        SetColor(engine::Color{0.f, 0.f, 0.f, 0.f});
        transitionDuration = kFadeDuration;
    }
    if (onEnd) onEnd();
}

engine::Routine Blackout::CircleOutRoutine(Callback onEnd, bool resetColor, bool resetPosition) {
    float timer = 0.f;
    if (resetColor) {
        SetColor(engine::Color{0.f, 0.f, 0.f, 1.f});
        transitionDuration = kCircleDuration;
    }
    if (resetPosition) {
        if (UICircle* iris = circle.Get()) iris->offset = engine::Vector2{};
    }
    SetRadius(kOpenRadius);
    SetBlocking(true);
    fadeStatus = FadeStatus::FadeToBlack;
    // Without a colour reset the alpha may still be 0 from an earlier fade in, so it is raised
    // here; from now on the radius alone makes the change.
    SetAlpha(1.f);
    while (timer < transitionDuration) {
        // On the default linear curve, a quarter of the way through gives Lerp(6000, 0, 0.25), a
        // radius of 4500.
        SetRadius(engine::Mathf::Lerp(kOpenRadius, 0.f, CircleEase(timer / transitionDuration)));
        timer += engine::Time::deltaTime();
        co_await engine::EndOfFrame();
    }
    // The end is read from the curve rather than set to 0, so a curve that does not finish at 1
    // leaves the iris at its own final radius.
    SetRadius(engine::Mathf::Lerp(kOpenRadius, 0.f, CircleEase(1.f)));
    fadeStatus = FadeStatus::Black;
    if (onEnd) onEnd();
}

engine::Routine Blackout::CircleInRoutine(Callback onEnd, bool resetColor, bool resetPosition) {
    float timer = 0.f;
    SetRadius(0.f);
    fadeStatus = FadeStatus::FadeToWhite;
    SetAlpha(1.f);
    for (;;) {
        // A zero (or negative) duration is over before it starts: the iris takes its open end.
        const float progress = transitionDuration > 0.f ? timer / transitionDuration : 1.f;
        SetRadius(engine::Mathf::Lerp(0.f, kOpenRadius, CircleEase(progress)));
        // The test comes after the radius is written, so the step that passes the duration is
        // drawn too. With 1 s and frames of 0.4 s, progress runs 0, 0.4, 0.8, 1.2, and the last
        // reads the curve's end value.
        if (!(timer < transitionDuration)) break;
        timer += engine::Time::deltaTime();
        co_await engine::EndOfFrame();
    }
    if (resetColor) {
        // This colour is opaque, so SetAlpha(0) below has to come after it or the overlay would
        // end up visible.
        SetColor(engine::Color{0.f, 0.f, 0.f, 1.f});
        transitionDuration = kCircleDuration;
    }
    if (resetPosition) {
        if (UICircle* iris = circle.Get()) iris->offset = engine::Vector2{};
    }
    SetAlpha(0.f);
    SetBlocking(false);
    fadeStatus = FadeStatus::White;
    if (onEnd) onEnd();
}
