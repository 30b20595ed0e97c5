/*
 * Pushes the fish off when it is enabled, then waits in the physics step until it falls and pulls
 * it towards its target. `speed` grows only during those falling steps and sets both the strength
 * of the pull and the moment of landing.
 */
#include "world/outings/FishMovement.h"

#include "core/GameManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/Transform.h"

NIBU_COMPONENT(FishMovement);

namespace {

constexpr float kFallingSpeed = -0.1f; // vertical velocity below which the fish homes in
constexpr float kHomingSeconds = 3.f;  // speed / this is the step towards the target
constexpr float kLandSpeed = 0.7f;
constexpr float kPuffSeconds = 1.f;

} // namespace

void FishMovement::OnEnable() {
    x = engine::Random::Range(-20, 20);
    y = engine::Random::Range(-10, 10);
    pouch = engine::GameObject::FindWithTag("itemPouch");
    pouch2 = engine::GameObject::FindWithTag("Menu");
    if (!rigid) rigid = GetComponent<engine::Rigidbody2D>();
    // The factor turns x = 20 into an impulse of 0.2.
    if (engine::Rigidbody2D* body = rigid.Get())
        body->AddForce(engine::Vector2(static_cast<float>(x), static_cast<float>(y)) * 0.01f, engine::ForceMode2D::Impulse);
}

void FishMovement::FixedUpdate() {
    engine::Rigidbody2D* body = rigid.Get();
    if (body == nullptr || landed_ || body->velocity.y >= kFallingSpeed) return;
    const engine::GameObject* target = pouch ? pouch.Get() : pouch2.Get();
    if (target == nullptr) return;
    speed += engine::Time::deltaTime();
    const engine::Vector2 to(target->transform().position());
    // The share applies to the distance still left: a tenth at speed 0.3, a fifth at 0.6.
    body->MovePosition(engine::Vector2::Lerp(body->position(), to, speed / kHomingSeconds));
    // Landing depends on the time spent falling, not on the distance to the target.
    if (speed < kLandSpeed) return;
    // Keeps a further physics step before the object is gone from making a second puff.
    landed_ = true;
    if (const GameManager* gm = GameManager::instance; gm && !gm->_dust.empty()) {
        if (engine::GameObject* puff = engine::Instantiate(gm->_dust, transform().position()).Get()) {
            puff->transform().SetLocalRotationZ(transform().rotationZ());
            engine::Object::Destroy(puff, kPuffSeconds);
        }
    }
    engine::Object::Destroy(&gameObject());
}
