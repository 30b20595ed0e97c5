/*
 * Drifts a balloon between short-lived targets and pays its carrots on the first tap. Update picks
 * a new target whenever hoverTimer reaches hoverOffset, and eases towards it in between. Collect
 * sets `collected`, which both blocks a second payout and switches Update from small hovering
 * moves to a steady rise.
 */
#include "economy/CarrotBalloon.h"

#include "core/GameManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "world/CubicleSleepTime.h"

NIBU_COMPONENT(CarrotBalloon);

void CarrotBalloon::Start() {
    targetPosition = transform().position();
    hoverOffset = engine::Random::Range(0.5f, 1.5f);
}

void CarrotBalloon::Collect() {
    if (collected) return;
    collected = true;
    const int count = engine::Random::Range(1, 6);
    if (GameManager* gm = GameManager::instance)
        gm->SpawnCarrots(count, transform().position(), false);
    else
        engine::Log::Error("CarrotBalloon '" + gameObject().Path() + "': no game manager; its carrots are not paid");
    if (engine::GameObject* carrot = carrotSprite.Get()) carrot->SetActive(false);
    if (CubicleSleepTime* spot = sleepTime.Get()) spot->SaveActivity();
    // Fills the timer so that the next Update picks a rising target at once instead of finishing
    // the current hover.
    hoverTimer = hoverOffset;
}

void CarrotBalloon::Update() {
    hoverTimer += engine::Time::deltaTime();
    const engine::Vector3 at = transform().position();
    if (hoverTimer >= hoverOffset) {
        hoverTimer = 0.f;
        if (collected) {
            hoverOffset = engine::Random::Range(0.5f, 0.6f);
            targetPosition = {at.x + engine::Random::Range(-0.05f, 0.05f), at.y + 1.f, at.z};
        } else {
            hoverOffset = engine::Random::Range(0.5f, 1.2f);
            targetPosition = {at.x + engine::Random::Range(-0.1f, 0.1f), at.y + engine::Random::Range(0.05f, 0.1f), at.z};
        }
    }
    // This is a share of the remaining way, not a speed: at 60 frames a second a frame covers
    // 1/300 of it.
    const float t = engine::Time::deltaTime() / 5.f; // Lerp clamps it to 0..1
    transform().SetPosition({engine::Mathf::Lerp(at.x, targetPosition.x, t), engine::Mathf::Lerp(at.y, targetPosition.y, t),
                             engine::Mathf::Lerp(at.z, targetPosition.z, t)});
}
