#pragma once
// The target of animation events and scene-bound events on an animated object: fires animator
// triggers by chance, unlocks diary entries, runs bound events, starts activities, sets the time
// scale, steers the camera, blocks and frees world taps, and starts the game-over screen.

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

#include <string>
#include <vector>

class AnimationTrigger : public engine::Behaviour {
  public:
    struct Transition {
        static constexpr engine::RecordInfo kRecord{"AnimationTrigger+Transition", engine::RecordKind::Struct};
        std::string transitionName; ///< an animator trigger
        int percentage = 0;         ///< chance in percent

        template <class V> void Reflect(V& v) {
            v.Field("transitionName", transitionName);
            v.Field("percentage", percentage);
        }
        /// An integer drawn from 0 to 99 is below `percentage`.
        bool Check() const;
    };

    engine::Ref<engine::Animator> anim; ///< the object's own animator when left unset
    std::vector<Transition> transitions;
    std::vector<engine::Event> animEvents;

    template <class V> void Reflect(V& v) {
        v.Field("anim", anim);
        v.Field("transitions", transitions);
        v.Field("animEvents", animEvents);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("TransitionTrigger", &AnimationTrigger::TransitionTrigger);
        m.Method("DiaryTrigger", &AnimationTrigger::DiaryTrigger);
        m.Method("TriggerEvent", &AnimationTrigger::TriggerEvent);
        m.Method("SetActivity", &AnimationTrigger::SetActivity);
        m.Method("SetTimeScale", &AnimationTrigger::SetTimeScale);
        m.Method("GameOver", &AnimationTrigger::GameOver);
        m.Method("Track", &AnimationTrigger::Track);
        m.Method("TrackThis", &AnimationTrigger::TrackThis);
        m.Method("FreeCam", &AnimationTrigger::FreeCam);
        m.Method("NoInteract", &AnimationTrigger::NoInteract);
        m.Method("FreeInteract", &AnimationTrigger::FreeInteract);
    }

    /// Fires `transitions[index]`'s trigger on `anim` when a draw from 0 to 99 is below its percentage.
    void TransitionTrigger(int index);
    /// Unlocks the diary entry and shows the pending new entry.
    void DiaryTrigger(int diaryToUnlock);
    void TriggerEvent(int eventIndex);
    /// GameManager.SetActivity with the characters refreshed and a fade.
    void SetActivity(int num);
    void SetTimeScale(float num);
    void GameOver();
    /// The camera follows the child of this object with that name.
    void Track(std::string name);
    void TrackThis();
    void FreeCam();
    /// World taps and icons off, the side menu closed, the menu tab and the carrot button off.
    void NoInteract();
    /// World taps back on; the menu tab and the carrot button take input again (the menu stays closed).
    void FreeInteract();

    void Awake() override;

  private:
    void SetMenuInput(bool on);
};
