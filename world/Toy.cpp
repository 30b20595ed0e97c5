/*
 * Update carries the whole flight: each frame the icon takes its scale, gains speed and moves a
 * share of the remaining way, until being close enough, or having no target, ends it.
 */
#include "world/Toy.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Time.h"
#include "platform/Transform.h"

NIBU_COMPONENT(Toy);

void Toy::Update() {
    if (arrived_) return;
    const float dt = engine::Time::deltaTime();
    timer_ += 4.f * dt;
    transform().SetLocalScale({scale, scale, 1.f});
    // The speed grows by a factor of 1 + 10 dt a frame, so the last stretch is covered at once.
    speed += 10.f * speed * dt;

    engine::Transform& self = transform();
    const engine::GameObject* target = targetRectTransform.Get();
    if (target == nullptr) {
        engine::Log::Warning("Toy at " + gameObject().Path() + ": no target to fly to; it arrives where it is");
    } else {
        const engine::Vector3 to = target->transform().position();
        const engine::Vector3 from = self.position();
        // Both ends get z 0, so the icon flies in that plane whatever the target's depth.
        const engine::Vector3 at = engine::Vector3::Lerp({from.x, from.y, 0.f}, {to.x, to.y, 0.f}, dt * speed);
        self.SetPosition(at);
        if (engine::Vector2::Distance(at, to) >= 0.1f) return;
    }
    // Set before the callbacks, so a further Update cannot run `reached` twice.
    arrived_ = true;
    reached.Invoke();
    engine::Object::Destroy(&gameObject());
}
