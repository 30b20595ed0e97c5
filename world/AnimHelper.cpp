/*
 * Advances one timer per step and lets each option turn it into an alpha or a position. Step is
 * reached from Update for activity objects and from UpdateBySceneData for the rest. The walking
 * options also set multiplier, the pace of that timer, and restart it after each leg, so blinking
 * or bobbing on the same object follows those restarts. Start has to run first, as it stores the
 * sprite and the starting position.
 */
#include "world/AnimHelper.h"

#include "core/GameManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"

#include <cmath>
#include <utility>

NIBU_COMPONENT(AnimHelper);

float AnimHelper::PingPong(float a, float min, float max) {
    const float length = max - min;
    // Written as a negated test so that a NaN length also returns min.
    if (!(length > 0.f) || !std::isfinite(a)) return min;
    const float period = 2.f * length;
    // From 0 to 1 the period is 2: a = -0.5 wraps to 1.5, and the result is 0.5.
    const float wrapped = a - std::floor(a / period) * period; // floored: -3 wraps like 0.2
    return min + (length - std::fabs(wrapped - length));
}

void AnimHelper::Start() {
    _sr = GetComponent<engine::SpriteRenderer>();
    startPos = transform().position();
    rand = engine::Random::Range(-3, 3);
}

void AnimHelper::Update() {
    if (isActivity) Step(engine::Time::deltaTime());
}

void AnimHelper::UpdateBySceneData() {
    Step(engine::Time::deltaTime());
}

void AnimHelper::Step(float dt) {
    if (animationOptions.empty()) return;
    // With multiplier 2, a frame of 0.5 s adds 0.25. A zero or negative multiplier adds a whole
    // unit, which completes a leg in one step.
    timer += multiplier > 0.f ? dt / multiplier : 1.f;

    for (std::size_t i = 0; i < animationOptions.size(); ++i) {
        const AnimationOption& option = animationOptions[i];
        switch (option.animOption) {
        case OPTIONS::BLINK:
            // The offset is one field shared by all options and is not drawn again, so a single
            // non-random option clears it for the random ones too.
            if (!option.isRandom) rand = 0;
            if (engine::SpriteRenderer* sr = _sr.Get())
                sr->color.a = PingPong(timer * option.interval + static_cast<float>(rand), option.minValue, option.maxValue);
            break;
        case OPTIONS::BOBBING: {
            if (!option.isRandom) rand = 0;
            engine::Vector3 at = transform().position();
            // Height is measured from startPos, not from the current position, so the bobbing does
            // not drift.
            at.y = startPos.y + engine::Mathf::SmoothStep(option.minValue, option.maxValue,
                                                          PingPong(timer * option.interval + static_cast<float>(rand), 0.f, 1.f));
            transform().SetPosition(at);
            break;
        }
        case OPTIONS::WAYPOINT:
            if (StepWaypoint()) return; // the walk just ended: the rest of this step is skipped
            break;
        case OPTIONS::BACKNFORTH:
            StepBackAndForth(option);
            break;
        }
    }
}

bool AnimHelper::StepWaypoint() {
    if (held_) return false; // a finished walk stays where it ended
    const std::size_t n = static_cast<std::size_t>(waypointNum);
    const engine::Transform* target = n < _Waypoints.size() ? _Waypoints[n].wp.Get() : nullptr;
    if (!target) {
        if (!reportedShortPath_)
            engine::Log::Error("AnimHelper '" + gameObject().Path() + "': WAYPOINT needs waypoint " + std::to_string(n) +
                               " with a transform; the path has " + std::to_string(_Waypoints.size()));
        // Logged once per object, not every frame; the flag is shared with BACKNFORTH.
        reportedShortPath_ = true;
        return false;
    }
    // The timer has already advanced in this step, so the new pace counts from the next one.
    multiplier = _Waypoints[n].timeBetween;
    transform().SetPosition(engine::Vector3::Lerp(startPos, target->position(), timer));
    if (timer < 1.f) return false;
    Arrive();
    return held_;
}

void AnimHelper::Arrive() {
    const std::size_t n = static_cast<std::size_t>(waypointNum);
    // A copy: the event may change the list (or destroy the object's other parts).
    const engine::Event reached = _Waypoints[n].OnReachDestination;
    // Read before the event runs, for the same reason as the copy above.
    const bool newActivity = _Waypoints[n].NewActivity;
    const bool oneTime = _Waypoints[n].oneTime;
    reached.Invoke();
    if (newActivity) {
        if (GameManager* gm = GameManager::instance) gm->NewActivity();
    }
    if (oneTime) {
        // The walk ends here: the arrival ran once, and the object stays on this waypoint.
        held_ = true;
        timer = 1.f;
        return;
    }
    // On the last waypoint the index stays. Unless it is oneTime, the object remains there and its
    // arrival runs again after each timeBetween.
    if (n + 1 < _Waypoints.size()) {
        ++waypointNum;
        if (_Waypoints[n + 1].flipX) {
            if (engine::SpriteRenderer* sr = _sr.Get()) {
                sr->flipX = true;
            } else {
                transform().SetLocalScale(transform().localScale() * -1.f);
            }
        }
    }
    // The next leg starts from where the object stands now, even if the event moved it.
    startPos = transform().position();
    timer = 0.f;
}

void AnimHelper::StepBackAndForth(const AnimationOption& option) {
    const engine::Transform* from = _Waypoints.size() >= 2 ? _Waypoints[0].wp.Get() : nullptr;
    const engine::Transform* to = _Waypoints.size() >= 2 ? _Waypoints[1].wp.Get() : nullptr;
    if (!from || !to) {
        if (!reportedShortPath_)
            engine::Log::Error("AnimHelper '" + gameObject().Path() +
                               "': BACKNFORTH needs two waypoints with transforms; the path has " +
                               std::to_string(_Waypoints.size()));
        reportedShortPath_ = true;
        return;
    }
    // The pace comes from the point being left. With times 2 and 5, the way out takes 2 s and the
    // way back 5 s.
    multiplier = _Waypoints[0].timeBetween;
    // The timer can overshoot 1 on the last frame, so it is clamped before easing.
    const float t = Hermite(engine::Mathf::Clamp01(timer), option.doHermite);
    transform().SetPosition(engine::Vector3::Lerp(from->position(), to->position(), t));
    if (timer >= 1.f) {
        transform().SetPosition(to->position());
        // Whole entries trade places, so index 0 is again the point being left and the next leg
        // runs back.
        std::swap(_Waypoints[0], _Waypoints[1]);
        engine::Vector3 scale = transform().localScale();
        // Mirrored at each turn so that the object faces the way it walks.
        scale.x = -scale.x;
        transform().SetLocalScale(scale);
        timer = 0.f;
    }
}
