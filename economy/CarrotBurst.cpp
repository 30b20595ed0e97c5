/*
 * Flies a pickup from where it was spawned to its destination and settles its worth on arrival.
 * Explode arms the flight, and until then FixedUpdate does nothing. The flight has an optional
 * fading burst followed by a homing pull, both timed by timeAlive, and ends in Land, which
 * destroys the object. `paid_` is shared by PayNow and Land, so an early payment leaves the
 * landing with nothing to add.
 */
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

/// Where a paying pickup lands: the carrot button, none when the HUD has neither it nor the label.
std::optional<engine::Vector3> CarrotButton() {
    const UIController* ui = UIController::instance;
    if (ui == nullptr) return std::nullopt;
    if (const engine::Button* button = ui->coinsBtn.Get()) return button->transform().position();
    if (const engine::Text* label = ui->carrotsDisplay.Get()) return label->transform().position();
    return std::nullopt;
}

} // namespace

void CarrotBurst::Explode(bool force, int reward, float forceMultiplier) {
    timeAlive = 0.f;
    explodeOffset = 0.f;
    rewardAmount = reward;
    launched_ = true;
    if (force) {
        const float x = engine::Random::Range(-2.f, 2.f);
        const float y = engine::Random::Range(-2.f, 2.f);
        explodeForce = {x, y};
        explodeOffset = engine::Random::Range(0.2f, 0.25f) * forceMultiplier;
        explodeMultiplier = engine::Random::Range(5.f, 7.5f) * forceMultiplier;
    }
}

void CarrotBurst::PayNow() {
    if (!Owed()) return;
    // Marked before the grant, so a repeated call adds nothing.
    paid_ = true;
    if (GameManager* gm = GameManager::instance) gm->AddCarrots(rewardAmount);
}

void CarrotBurst::FixedUpdate() {
    if (!launched_ || landed_) return;
    const float dt = engine::Time::fixedDeltaTime();
    engine::Transform& self = transform();

    // The push fades from full to zero as the clock nears explodeOffset. The half step added here
    // comes on top of the full one at the end, so the clock runs 1.5 times as fast during the
    // burst. An offset of 0 skips this block, and with it the division.
    if (timeAlive < explodeOffset) {
        const float fade = (explodeOffset - timeAlive) / explodeOffset;
        const engine::Vector2 step = explodeForce * (fade * dt * explodeMultiplier);
        self.SetPosition(self.position() + engine::Vector3{step.x, step.y, 0.f});
        timeAlive += dt * 0.5f;
    }

    // Homing starts at two thirds of the burst, so the two overlap for its last third and the path
    // bends instead of turning sharply.
    if (timeAlive > 2.f * explodeOffset / 3.f) {
        std::optional<engine::Vector3> target = overrideDest ? std::optional(overrideDestination) : CarrotButton();
        if (!target) {
            // Nowhere to fly: the worth is paid where the pickup is rather than lost.
            Land();
            return;
        }
        target->z = 0.f;
        const engine::Vector3 from = self.position();
        // The share of the remaining way covered per step grows with the clock, so the pickup
        // speeds up and is on its target once t reaches 1.
        const float t = timeAlive - 0.5f * explodeOffset; // Lerp clamps it to 0..1
        const engine::Vector3 at{engine::Mathf::Lerp(from.x, target->x, t), engine::Mathf::Lerp(from.y, target->y, t),
                                 engine::Mathf::Lerp(from.z, target->z, t)};
        self.SetPosition(at);
        const float distance = engine::Vector2::Distance(at, *target);
        if (distance < (overrideDest ? kOverrideReach : kButtonReach)) {
            Land();
            return;
        }
    }
    timeAlive += dt;
}

void CarrotBurst::Land() {
    landed_ = true;
    if (!overrideDest) {
        // Read before PayNow, which clears the debt; the button bounces only when this landing is
        // the one that pays.
        const bool owed = Owed();
        PayNow();
        if (owed)
            if (UIController* ui = UIController::instance) ui->CoinBounce();
    }
    engine::Object::Destroy(&gameObject());
}
