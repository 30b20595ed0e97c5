#pragma once
// Animator: a small state machine of animation clips, driven at the engine's Animation stage.
//
// Content lists bool, integer and trigger parameters, states (a clip: its length in seconds, looping or
// not, and events at set times that call component methods by name, as any Event binding does),
// and transitions between states on parameters:
//
//     "Animator": {
//       "parameters": [{"name": "IsOpen", "type": "Bool"}, {"name": "Done", "type": "Trigger"}],
//       "defaultState": "Closed",
//       "states": [
//         {"name": "Closed", "length": 0},
//         {"name": "Open", "length": 0.3},
//         {"name": "Closing", "length": 0.3,
//          "events": [{"time": 0.3, "call": [{"target": "Canvas/Talk", "component": "Animator", "method": "Deactivate"}]}]}],
//       "transitions": [
//         {"from": "Closed", "to": "Open", "conditions": [{"parameter": "IsOpen", "mode": "If"}]},
//         {"from": "Open", "to": "Closing", "conditions": [{"parameter": "IsOpen", "mode": "IfNot"}]}]
//     }
//
// Each frame an active, enabled animator advances its state's clock by the scaled frame time, fires
// the events the clock has passed (in time order; a looping clip fires them again each loop), then
// takes at most one transition: the first in list order whose `from` is the current state (or
// empty, any state but the target itself), whose conditions all hold and, with `hasExitTime`,
// whose state has run at least `exitTime` of its clip (normalised, loops counted). A trigger is
// used up by the transition that reads it. Entering a state starts its clock at 0 and fires its
// events at time 0 at once.
//
// Deactivating the object stops the animator and puts it back to its default state with its
// parameters at their defaults, so a page that opens again starts from its closed state; values set
// while it is inactive are kept for its next frame. There is no blending, no layers, and no curves
// on properties: a clip is its length and its events.

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Reflect.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public Behaviour {
  public:
    enum class ParameterType {
        Bool,
        Trigger,
        Int
    };
    enum class ConditionMode {
        If,     ///< the bool is true, or the trigger is set
        IfNot,  ///< the bool is false
        Equals, ///< the integer equals the threshold
        NotEqual,
        Greater, ///< the integer is above the threshold
        Less
    };

    struct Parameter {
        static constexpr RecordInfo kRecord{"Animator+Parameter", RecordKind::Struct};
        std::string name;
        ParameterType type = ParameterType::Bool;
        bool defaultBool = false;
        int defaultInt = 0;

        template <class V> void Reflect(V& v) {
            v.Field("name", name);
            v.Field("type", type);
            v.Field("defaultBool", defaultBool);
            v.Field("defaultInt", defaultInt);
        }
    };

    struct ClipEvent {
        static constexpr RecordInfo kRecord{"Animator+ClipEvent", RecordKind::Struct};
        float time = 0.f; ///< seconds into the clip
        Event call;

        template <class V> void Reflect(V& v) {
            v.Field("time", time);
            v.Field("call", call);
        }
    };

    struct State {
        static constexpr RecordInfo kRecord{"Animator+State", RecordKind::Struct};
        std::string name;
        float length = 0.f; ///< clip length, seconds
        bool loop = false;
        float speed = 1.f;
        std::vector<ClipEvent> events;

        template <class V> void Reflect(V& v) {
            v.Field("name", name);
            v.Field("length", length);
            v.Field("loop", loop);
            v.Field("speed", speed);
            v.Field("events", events);
        }
    };

    struct Condition {
        static constexpr RecordInfo kRecord{"Animator+Condition", RecordKind::Struct};
        std::string parameter;
        ConditionMode mode = ConditionMode::If;
        int threshold = 0; ///< integer conditions compare against it

        template <class V> void Reflect(V& v) {
            v.Field("parameter", parameter);
            v.Field("mode", mode);
            v.Field("threshold", threshold);
        }
    };

    struct Transition {
        static constexpr RecordInfo kRecord{"Animator+Transition", RecordKind::Struct};
        std::string from; ///< "" = any state
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.f; ///< normalised time of `from` (1 = the clip's end)

        template <class V> void Reflect(V& v) {
            v.Field("from", from);
            v.Field("to", to);
            v.Field("conditions", conditions);
            v.Field("hasExitTime", hasExitTime);
            v.Field("exitTime", exitTime);
        }
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::string defaultState; ///< "" = the first state
    float speed = 1.f;

    template <class V> void Reflect(V& v) {
        v.Field("parameters", parameters);
        v.Field("states", states);
        v.Field("transitions", transitions);
        v.Field("defaultState", defaultState);
        v.Field("speed", speed);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("SetTrigger", &Animator::SetTriggerByName);
        m.Method("ResetTrigger", &Animator::ResetTriggerByName);
        m.Method("SetBoolTrue", &Animator::SetBoolTrue);
        m.Method("SetBoolFalse", &Animator::SetBoolFalse);
        m.Method("Play", &Animator::PlayByName);
        m.Method("Deactivate", &Animator::Deactivate);
    }

    // parameters (an unknown name is logged as an error naming the object, and changes nothing)
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// The trigger is set and no transition has used it.
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // states
    /// Jumps to a state at once (clock 0, its time-0 events fire); unknown names are logged.
    void Play(std::string_view state);
    /// The current state's name ("" before the first frame or without states).
    const std::string& currentState() const;
    bool IsInState(std::string_view state) const { return currentState() == state; }
    /// Seconds the current state has run (within the loop for a looping clip).
    float stateTime() const { return time_; }
    /// Run time of the current state over its clip length, loops counted (1 for an empty clip).
    float normalizedTime() const;

    /// Deactivates the animator's object; an event at a closing clip's end binds it.
    void Deactivate();

    /// Advances one animator by dt seconds (the Animation stage calls it with the scaled frame
    /// time; tests may call it directly).
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct ParameterValue {
        bool value = false;
        int integer = 0;
    };
    void SetTriggerByName(const std::string& name) { SetTrigger(name); }
    void ResetTriggerByName(const std::string& name) { ResetTrigger(name); }
    void SetBoolTrue(const std::string& name) { SetBool(name, true); }
    void SetBoolFalse(const std::string& name) { SetBool(name, false); }
    void PlayByName(const std::string& name) { Play(name); }

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    void EnsureValues();
    void ResetToDefaults();
    void Enter(int state);
    /// Fires the current state's events up to time_; false when an event ended this run (the
    /// object went inactive or another state was entered).
    bool FireEvents();
    bool ConditionsHold(const Transition& transition) const;

    std::vector<ParameterValue> values_; ///< one per parameter, same order
    bool valuesReady_ = false;
    int state_ = -1;
    float time_ = 0.f;      ///< within the current loop
    float totalTime_ = 0.f; ///< since entering, loops counted
    std::size_t nextEvent_ = 0;
    unsigned epoch_ = 0; ///< bumped on every state entry and reset, so an event can tell it moved on
};

} // namespace engine

NIBU_REFLECT_ENUM(engine::Animator::ParameterType, "Animator+ParameterType", {"Bool", engine::Animator::ParameterType::Bool},
                  {"Trigger", engine::Animator::ParameterType::Trigger}, {"Int", engine::Animator::ParameterType::Int});
NIBU_REFLECT_ENUM(engine::Animator::ConditionMode, "Animator+ConditionMode", {"If", engine::Animator::ConditionMode::If},
                  {"IfNot", engine::Animator::ConditionMode::IfNot}, {"Equals", engine::Animator::ConditionMode::Equals},
                  {"NotEqual", engine::Animator::ConditionMode::NotEqual}, {"Greater", engine::Animator::ConditionMode::Greater},
                  {"Less", engine::Animator::ConditionMode::Less});
