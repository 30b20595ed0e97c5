#pragma once
// The opening cinematic's skip button: held for more than a second it skips the story ("Skip" on
// the manager's animator), sparks and stores "_CinematicSkipped"; released early, its fill runs
// back down at twice the speed. The fill images show the held time as their fill amount.

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "platform/UIEvents.h"
#include "story/StringT.h"

class Manager;

class SkipButton : public engine::Behaviour, public engine::PointerDownHandler, public engine::PointerUpHandler {
  public:
    static constexpr float kHoldToSkip = 1.f;
    static constexpr float kScaleRate = 4.f;

    bool buttonPressed = false;
    float buttonTimer = 0.f;
    engine::Ref<Manager> manager;
    engine::Ref<engine::Animator> sparkAnim;
    engine::Ref<engine::Image> skipFill;
    engine::Ref<engine::Image> skipFill2;
    engine::Ref<engine::Text> skipText1;
    engine::Ref<engine::Text> skipText2;
    StringT skipString;

    template <class V> void Reflect(V& v) {
        v.Field("buttonPressed", buttonPressed);
        v.Field("buttonTimer", buttonTimer);
        v.Field("manager", manager);
        v.Field("sparkAnim", sparkAnim);
        v.Field("skipFill", skipFill);
        v.Field("skipFill2", skipFill2);
        v.Field("skipText1", skipText1);
        v.Field("skipText2", skipText2);
        v.Field("skipString", skipString);
    }

    void OnPointerDown(const engine::PointerEventData&) override { buttonPressed = true; }
    void OnPointerUp(const engine::PointerEventData&) override { buttonPressed = false; }

    void Start() override;
    void Update() override;
};
