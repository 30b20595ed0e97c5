/*
 * Pulses a sprite between clear and white while a flag is set, timed from the last scene load.
 */
#include "world/outings/FishingRod.h"

#include "platform/ComponentRegistry.h"
#include "platform/Math.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "platform/Time.h"

NIBU_COMPONENT(FishingRod);

void FishingRod::Awake() {
    loadTime_ = engine::Time::time();
    engine::SceneManager::AddSceneLoaded(
        [this](engine::Scene, engine::LoadSceneMode mode) {
            loadTime_ = engine::Time::time();
            // Other load modes restart the pulse but leave the highlight on.
            if (mode != engine::LoadSceneMode::Additive) return;
            highlighted = false;
            if (engine::SpriteRenderer* sprite = sr.Get()) sprite->color = engine::Color::clear();
        },
        this);
}

void FishingRod::Highlight() {
    highlighted = true;
}

void FishingRod::Update() {
    if (!highlighted) return;
    if (engine::SpriteRenderer* sprite = sr.Get()) {
        // Rises for one second and falls for the next: 1.25 seconds after the load gives 0.75.
        const float t = engine::Mathf::PingPong(engine::Time::time() - loadTime_, 1.f);
        sprite->color = engine::Color::Lerp(engine::Color::clear(), engine::Color::white(), t);
    }
}
