/*
 * Runs clip state machines from one frame hook. OnEnable puts an animator in a shared list, and
 * StepAll calls Step on those active and enabled. Step enters a start state if there is none,
 * moves the clock, fires due events, then looks for a transition. Events can call back into the
 * animator or deactivate its object, so each state entry and reset bumps an epoch that FireEvents
 * compares after every call. OnDisable drops the run state and the parameter values.
 */
#include "platform/Animator.h"

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Statics.h"
#include "platform/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

NIBU_COMPONENT(Animator);

namespace {

// A function-local static, so the list is constructed on first use, whatever the order of static
// initialisation.
std::vector<Ref<Animator>>& Live() {
    static std::vector<Ref<Animator>> live;
    return live;
}

void StepAll() {
    // Events may activate or deactivate animators: walk a copy and skip what stopped meanwhile.
    const std::vector<Ref<Animator>> live = Live();
    const float dt = Time::deltaTime();
    // An animator first tracked during this walk is not in the copy and gets its first step at the
    // next run of the stage.
    for (const Ref<Animator>& ref : live) {
        Animator* animator = ref.Get();
        if (animator && animator->isActiveAndEnabled()) animator->Step(dt);
    }
}

// The flag keeps the hook single; a second one would step each animator twice a frame.
void Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::AddHook(FrameStage::Animation, [] { StepAll(); });
    Statics::Register([] { Live().clear(); }, "Animator");
}

// Static initialisation runs Install; the comma expression only gives the constant a value.
[[maybe_unused]] const bool kInstalled = (Install(), true);

// Disabling does not take an animator off the list, so enabling it again finds its old entry here
// and adds no second one. Entries whose reference has become null are dropped on the way.
void Track(Animator* animator) {
    std::vector<Ref<Animator>>& live = Live();
    std::erase_if(live, [](const Ref<Animator>& ref) { return ref.Get() == nullptr; });
    for (const Ref<Animator>& ref : live)
        if (ref.Get() == animator) return;
    live.emplace_back(animator);
}

} // namespace

int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::EnsureValues() {
    // Content may add parameters after the first call (tests build animators in code).
    if (valuesReady_ && values_.size() == parameters.size()) return;
    // Values already set survive a growing parameter list: with two values held and a third
    // parameter added, only index 2 is filled from its default.
    const std::size_t had = valuesReady_ ? values_.size() : 0;
    values_.resize(parameters.size());
    for (std::size_t i = had; i < parameters.size(); ++i) {
        values_[i].value = parameters[i].type == ParameterType::Bool && parameters[i].defaultBool;
        values_[i].integer = parameters[i].type == ParameterType::Int ? parameters[i].defaultInt : 0;
    }
    valuesReady_ = true;
}

// Clearing valuesReady_ makes the next EnsureValues read every default afresh, and state_ -1 makes
// the next Step enter the start state. The epoch bump stops a FireEvents loop that is still
// running when one of its events disables the animator.
void Animator::ResetToDefaults() {
    values_.clear();
    valuesReady_ = false;
    state_ = -1;
    time_ = 0.f;
    totalTime_ = 0.f;
    nextEvent_ = 0;
    ++epoch_;
}

void Animator::SetBool(std::string_view name, bool value) {
    EnsureValues();
    const int index = FindParameter(name);
    if (index < 0 || parameters[index].type != ParameterType::Bool) {
        Log::Error("Animator on '" + gameObject().Path() + "' has no bool parameter '" + std::string(name) + "'");
        return;
    }
    values_[index].value = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int index = FindParameter(name);
    if (index < 0 || parameters[index].type != ParameterType::Bool) return false;
    // A const getter cannot create the values, so before EnsureValues has run for this parameter
    // it answers with the default.
    if (!valuesReady_ || static_cast<std::size_t>(index) >= values_.size()) return parameters[index].defaultBool;
    return values_[index].value;
}

void Animator::SetInteger(std::string_view name, int value) {
    EnsureValues();
    const int index = FindParameter(name);
    if (index < 0 || parameters[index].type != ParameterType::Int) {
        Log::Error("Animator on '" + gameObject().Path() + "' has no integer parameter '" + std::string(name) + "'");
        return;
    }
    values_[index].integer = value;
}

int Animator::GetInteger(std::string_view name) const {
    const int index = FindParameter(name);
    if (index < 0 || parameters[index].type != ParameterType::Int) return 0;
    if (!valuesReady_ || static_cast<std::size_t>(index) >= values_.size()) return parameters[index].defaultInt;
    return values_[index].integer;
}

void Animator::SetTrigger(std::string_view name) {
    EnsureValues();
    const int index = FindParameter(name);
    if (index < 0 || parameters[index].type != ParameterType::Trigger) {
        Log::Error("Animator on '" + gameObject().Path() + "' has no trigger '" + std::string(name) + "'");
        return;
    }
    values_[index].value = true;
}

void Animator::ResetTrigger(std::string_view name) {
    EnsureValues();
    const int index = FindParameter(name);
    if (index < 0 || parameters[index].type != ParameterType::Trigger) {
        Log::Error("Animator on '" + gameObject().Path() + "' has no trigger '" + std::string(name) + "'");
        return;
    }
    values_[index].value = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int index = FindParameter(name);
    if (index < 0 || parameters[index].type != ParameterType::Trigger) return false;
    return valuesReady_ && static_cast<std::size_t>(index) < values_.size() && values_[index].value;
}

bool Animator::HasParameter(std::string_view name) const {
    return FindParameter(name) >= 0;
}

void Animator::Play(std::string_view state) {
    EnsureValues();
    const int index = FindState(state);
    if (index < 0) {
        Log::Error("Animator on '" + gameObject().Path() + "' has no state '" + std::string(state) + "'");
        return;
    }
    Enter(index);
}

const std::string& Animator::currentState() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    return state_ >= 0 && static_cast<std::size_t>(state_) < states.size() ? states[state_].name : kNone;
}

float Animator::normalizedTime() const {
    if (state_ < 0 || static_cast<std::size_t>(state_) >= states.size()) return 0.f;
    const float length = states[state_].length;
    // Uses totalTime_, which is neither wrapped nor clamped: 0.75 s in a 0.3 s clip gives 2.5. An
    // empty clip counts as finished, so a transition with exitTime 1 can leave it at once.
    return length > 0.f ? totalTime_ / length : 1.f;
}

void Animator::Deactivate() {
    gameObject().SetActive(false);
}

// The clock and event index are reset before FireEvents so that only events at time 0 are due.
// Entering the current state again restarts it.
void Animator::Enter(int state) {
    state_ = state;
    time_ = 0.f;
    totalTime_ = 0.f;
    nextEvent_ = 0;
    ++epoch_;
    FireEvents();
}

bool Animator::FireEvents() {
    if (state_ < 0) return true;
    const unsigned epoch = epoch_;
    // Events fire in time order; content may list them in any order.
    std::vector<ClipEvent> order = states[state_].events; // an event may change the state list
    // The stable sort keeps events with equal times in their listed order.
    std::stable_sort(order.begin(), order.end(), [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    while (nextEvent_ < order.size() && order[nextEvent_].time <= time_) {
        const Event& call = order[nextEvent_].call;
        // Advanced before the call, because the event may enter another state, which sets
        // nextEvent_ to 0; an increment afterwards would skip that state's first event.
        ++nextEvent_;
        call.Invoke();
        // A changed epoch means time_ and nextEvent_ now belong to another run, so the rest of
        // this copied list must not fire.
        if (epoch != epoch_ || !isActiveAndEnabled()) return false;
    }
    return true;
}

// All conditions must hold, so an empty list passes and an unknown parameter blocks the
// transition. Nothing is consumed here; Step clears the triggers once a transition is taken.
bool Animator::ConditionsHold(const Transition& transition) const {
    for (const Condition& condition : transition.conditions) {
        const int index = FindParameter(condition.parameter);
        if (index < 0) return false;
        const bool known = static_cast<std::size_t>(index) < values_.size();
        const bool value = known && values_[index].value;
        if (parameters[index].type == ParameterType::Int) {
            const int integer = known ? values_[index].integer : parameters[index].defaultInt;
            bool holds = false;
            switch (condition.mode) {
            case ConditionMode::Equals:
                holds = integer == condition.threshold;
                break;
            case ConditionMode::NotEqual:
                holds = integer != condition.threshold;
                break;
            case ConditionMode::Greater:
                holds = integer > condition.threshold;
                break;
            case ConditionMode::Less:
                holds = integer < condition.threshold;
                break;
            default:
                break; // If and IfNot say nothing about an integer
            }
            if (!holds) return false;
        } else if (parameters[index].type == ParameterType::Trigger) {
            // A trigger can only be tested for being set; any mode but If fails.
            if (condition.mode != ConditionMode::If || !value) return false;
        } else if (value != (condition.mode == ConditionMode::If)) {
            return false;
        }
    }
    return true;
}

void Animator::Step(float dt) {
    EnsureValues();
    if (states.empty()) return;
    if (state_ < 0) {
        const int start = defaultState.empty() ? 0 : FindState(defaultState);
        if (start < 0) {
            Log::Error("Animator on '" + gameObject().Path() + "' has no default state '" + defaultState + "'");
            state_ = 0;
        }
        Enter(start < 0 ? 0 : start);
        // Events at time 0 may have disabled the animator, which leaves no state to advance. If
        // they played another state instead, the step goes on with that one.
        if (!isActiveAndEnabled() || state_ < 0) return;
    }

    // The clock, and the events it passes.
    {
        const State& state = states[state_];
        // A zero, negative or non-finite dt adds no time, yet due events and transitions are still
        // handled.
        const float advance = std::isfinite(dt) && dt > 0.f ? dt * speed * state.speed : 0.f;
        totalTime_ += advance;
        time_ += advance;
        if (state.loop && state.length > 0.f) {
            int loops = 0;
            // With length 1, time_ 0.9 and an advance of 0.3, the clock reads 1.2: events up to 1
            // fire, time_ becomes 0.2, and the call after the loop fires those up to 0.2 again.
            while (time_ >= state.length) {
                if (++loops > 64) { // a frame far longer than the clip: skip the owed loops
                    time_ = std::fmod(time_, state.length);
                    nextEvent_ = 0;
                    break;
                }
                // Fire what this loop still owes, then start the next one.
                const float end = time_;
                time_ = state.length;
                if (!FireEvents()) return;
                time_ = end - state.length;
                nextEvent_ = 0;
            }
        } else if (time_ > state.length) {
            // The clip clock stops at its end, which lets an event placed exactly there fire,
            // while totalTime_ runs on for exit times above 1.
            time_ = state.length;
        }
        if (!FireEvents()) return;
    }

    // At most one transition a frame.
    const float normalized = normalizedTime();
    for (const Transition& transition : transitions) {
        if (!transition.from.empty() && transition.from != states[state_].name) continue;
        // Without this, an any-state transition whose conditions stay true would restart its own
        // target every frame. A transition naming the same state in both `from` and `to` is still
        // allowed.
        if (transition.from.empty() && transition.to == states[state_].name) continue;
        if (transition.hasExitTime && normalized < transition.exitTime) continue;
        if (!ConditionsHold(transition)) continue;
        const int target = FindState(transition.to);
        if (target < 0) {
            Log::Error("Animator on '" + gameObject().Path() + "': a transition goes to the unknown state '" + transition.to +
                       "'");
            continue;
        }
        // Triggers are cleared before Enter because the target's time-0 events may set them again,
        // and clearing later would lose that. A transition skipped for an unknown target leaves
        // its triggers set.
        for (const Condition& condition : transition.conditions) {
            const int index = FindParameter(condition.parameter);
            if (index >= 0 && parameters[index].type == ParameterType::Trigger) values_[index].value = false;
        }
        Enter(target);
        return;
    }
}

void Animator::OnEnable() {
    Track(this);
}

void Animator::OnDisable() {
    ResetToDefaults();
}

} // namespace engine
