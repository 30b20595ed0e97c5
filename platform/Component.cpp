/*
 * Answers a component's name, tag and transform from its game object, and passes enable changes to
 * World and routine calls to RoutineScheduler.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace engine {

Transform& Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    // Until a game object is attached, the component's own name_ is returned.
    return gameObject_ ? gameObject_->name() : name_;
}

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag : untagged;
}

bool Component::CompareTag(const std::string& t) const {
    return tag() == t;
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World& w = World::Get();
    if (!gameObject_) return;
    // Only enabling inside an open scope goes through Touch; disabling reconciles at once, even
    // within a scope. The flag is already stored by then, so isActiveAndEnabled() reads the new
    // value.
    if (enabled && w.scopeDepth > 0) {
        w.Touch(*gameObject_);
    } else {
        w.Reconcile(*this, true);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return RoutineScheduler::Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& routine) {
    RoutineScheduler::Stop(routine);
}

void Behaviour::StopAllRoutines() {
    if (routineCount_ > 0) RoutineScheduler::StopAll(*this);
}

} // namespace engine
