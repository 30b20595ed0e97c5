#include "economy/CarrotBurst.h"

#include "core/GameManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "ui/UIController.h"

#include <optional>

NIBU_COMPONENT(CarrotBurst);

namespace {

/// Where a paying pickup lands: the controller's carrot button, none when the HUD has none.
std::optional<engine::Vector3> CarrotButton() {
    const UIController* ui = UIController::instance;
    const engine::Button* button = ui ? ui->coinsBtn.Get() : nullptr;
    if (button == nullptr) return std::nullopt;
    return button->transform().position();
}

} // namespace

void CarrotBurst::Explode(bool force, int reward_, float forceMultiplier) {
    reward = reward_;
    launched_ = true;
    timer_ = 0.f;
    homingSpeed_ = speed;
    velocity_ = {};
    if (force) {
        const float x = engine::Random::Range(-1.f, 1.f);
        const float y = engine::Random::Range(0.5f, 1.5f);
        velocity_ = engine::Vector3{x, y, 0.f} * (4.f * forceMultiplier);
    }
}

void CarrotBurst::PayNow() {
    if (!Owed()) return;
    paid_ = true;
    if (GameManager* gm = GameManager::instance) gm->AddCarrots(reward);
}

void CarrotBurst::Update() {
    if (!launched_ || landed_) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform& self = transform();
    timer_ += dt;
    if (timer_ < burstTime) {
        self.SetPosition(self.position() + velocity_ * dt);
        velocity_ *= engine::Mathf::Clamp01(1.f - 4.f * dt);
        return;
    }

    const std::optional<engine::Vector3> target = overrideDest ? std::optional(overrideDestination) : CarrotButton();
    if (!target) {
        Land();
        return;
    }
    // The speed grows by a factor of 1 + 3 dt a frame, so the flight ends within about a second.
    homingSpeed_ += 3.f * homingSpeed_ * dt;
    const engine::Vector3 from = self.position();
    const engine::Vector3 at{engine::Mathf::Lerp(from.x, target->x, dt * homingSpeed_),
                             engine::Mathf::Lerp(from.y, target->y, dt * homingSpeed_), from.z};
    self.SetPosition(at);
    if (engine::Vector2::Distance(at, *target) < 0.1f) Land();
}

void CarrotBurst::Land() {
    landed_ = true;
    if (!overrideDest) {
        PayNow();
        if (UIController* ui = UIController::instance) ui->CoinBounce();
    }
    engine::Object::Destroy(&gameObject());
}
