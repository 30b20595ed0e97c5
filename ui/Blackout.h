#pragma once
// The full-screen transition overlay of the main scene: a fade to black and back, and an iris that
// closes on a point and opens again. Setting an activity, delayed page openings, the close-all of
// the back key and scene loads act once it is black; the game manager's checks and the free
// camera stand still while it moves. The game manager holds it as `blackout` and makes the screen
// black at creation.
//
// Outs reset the colour, the backing and the duration at their start, ins at their end, so a
// caller that sets its own colour and duration (the game over's 2 s iris, the deep forest's
// coloured fade) starts the routine directly with resetColor false and the next plain fade runs
// the default length again. Transitions do not stop each other: each writes the overlay every
// step, and fadeStatus ends as the last one to finish leaves it.

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Routine.h"
#include "platform/UI.h"

#include <functional>

class FixTileRawImage;
class UICircle;

class Blackout : public engine::Behaviour {
  public:
    /// A fade is in progress in FadeToBlack and FadeToWhite.
    enum class FadeStatus : int {
        White = 0,
        FadeToBlack = 1,
        FadeToWhite = 2,
        Black = 3
    };
    using Callback = std::function<void()>;

    static constexpr float kFadeDuration = 0.5f;  ///< what a fade's reset leaves behind
    static constexpr float kCircleDuration = 1.f; ///< what an iris's reset leaves behind
    static constexpr float kOpenRadius = 6000.f;  ///< an iris this wide leaves the screen clear

    static engine::InstanceSlot<Blackout> instance; ///< the last overlay to wake

    engine::Ref<engine::Image> image;            ///< the overlay: alpha is the fade, raycastTarget blocks input
    engine::Ref<FixTileRawImage> backingTexture; ///< optional tiled texture behind the overlay (game over)
    engine::Ref<UICircle> circle;                ///< the iris graphic
    engine::AnimationCurve circleCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);   ///< easing of the iris
    engine::AnimationCurve smoothStep = engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f); ///< scene data only
    float transitionDuration = kFadeDuration;                                                  ///< seconds of the next transition
    FadeStatus fadeStatus = FadeStatus::White;

    template <class V> void Reflect(V& v) {
        v.Field("image", image);
        v.Field("backingTexture", backingTexture);
        v.Field("circle", circle);
        v.Field("circleCurve", circleCurve);
        v.Field("smoothStep", smoothStep);
        v.Field("transitionDuration", transitionDuration);
        v.Field("fadeStatus", fadeStatus);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("FadeOutSimple", &Blackout::FadeOutSimpleVoid);
        m.Method("FadeInSimple", &Blackout::FadeInSimpleVoid);
        m.Method("CircleOutSimple", &Blackout::CircleOutSimpleVoid);
        m.Method("CircleInSimple", &Blackout::CircleInSimpleVoid);
    }

    bool FadingInProgress() const { return fadeStatus == FadeStatus::FadeToBlack || fadeStatus == FadeStatus::FadeToWhite; }

    /// White and Black change only the overlay (alpha and input blocking), never fadeStatus:
    /// the black start screen reads White. FadeToBlack and FadeToWhite start the plain fades.
    void SetInstant(FadeStatus status);
    /// To black, then the callback; on a black screen the callback runs at once and no fade starts.
    void FadeOutSimple(const Callback& onFadeOutEnd);
    /// Back to the world with the default colour and length.
    void FadeInSimple(const Callback& onFadeInEnd = {});
    void CircleOutSimple(const Callback& onCircleOutEnd);
    void CircleInSimple(const Callback& onCircleInEnd = {});

    // The transitions, one step per frame (fades) or at the end of each frame (iris). The first
    // step runs inside the call; with a zero duration it is also the last.
    engine::RoutineHandle FadeOut(Callback onFadeOutEnd, bool resetColor);
    engine::RoutineHandle FadeIn(Callback onFadeInEnd, bool resetColor);
    engine::RoutineHandle CircleOut(Callback onCircleOutEnd, bool resetColor, bool resetPosition);
    engine::RoutineHandle CircleIn(Callback onCircleInEnd, bool resetColor, bool resetPosition);

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine FadeOutRoutine(Callback onEnd, bool resetColor);
    engine::Routine FadeInRoutine(Callback onEnd, bool resetColor);
    engine::Routine CircleOutRoutine(Callback onEnd, bool resetColor, bool resetPosition);
    engine::Routine CircleInRoutine(Callback onEnd, bool resetColor, bool resetPosition);

    void SetAlpha(float alpha);
    void SetBlocking(bool blocks);
    void SetColor(engine::Color color);
    void RemoveBacking();
    void SetRadius(float radius);
    /// The iris's easing at t; the curve holds its end values past either end.
    float CircleEase(float t) const;

    void FadeOutSimpleVoid() { FadeOutSimple({}); }
    void FadeInSimpleVoid() { FadeInSimple({}); }
    void CircleOutSimpleVoid() { CircleOutSimple({}); }
    void CircleInSimpleVoid() { CircleInSimple({}); }
};

NIBU_REFLECT_ENUM(Blackout::FadeStatus, "Blackout+FadeStatus", {"White", Blackout::FadeStatus::White},
                  {"FadeToBlack", Blackout::FadeStatus::FadeToBlack}, {"FadeToWhite", Blackout::FadeStatus::FadeToWhite},
                  {"Black", Blackout::FadeStatus::Black});
