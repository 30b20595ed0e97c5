/*
 * Recomputes the line's points every frame from a curve sampled slightly later for each point,
 * while a random value, redrawn from time to time, slowly changes that delay.
 */
#include "world/outings/FishFlair.h"

#include "core/GameManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/LineRenderer.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Sprite.h"
#include "platform/Time.h"

NIBU_COMPONENT(FishFlair);

namespace {

constexpr float kSpan = 0.75f;      // horizontal reach of the line
// Equals kSpan / kPoints, 0.75 / 12, so a flat curve puts the points exactly on their samples.
constexpr float kSegment = 0.0625f; // length of each segment

} // namespace

void FishFlair::Awake() {
    loadTime_ = engine::Time::time();
}

void FishFlair::Start() {
    if (!line) line = GetComponent<engine::LineRenderer>();
    if (engine::LineRenderer* l = line.Get()) l->SetPositionCount(kPoints);
    offset = targetOffset = engine::Random::Range(1.f, 3.f);
}

void FishFlair::Update() {
    const float dt = engine::Time::deltaTime();
    lineTimer += dt;
    // targetOffset serves twice, as the value offset drifts towards and as the seconds until the
    // next draw.
    if (lineTimer > targetOffset) {
        targetOffset = engine::Random::Range(1.f, 3.f);
        lineTimer = 0.f;
    }
    offset = engine::Mathf::Lerp(offset, targetOffset, dt);
    engine::LineRenderer* l = line.Get();
    if (l == nullptr) return;
    if (const GameManager* gm = GameManager::instance) l->materialColor = engine::Material::Shared(gm->nightMat.path).color;
    // Covers a line that Start could not size; the writes below need indices 0 to 11.
    if (l->positionCount() < kPoints) l->SetPositionCount(kPoints);

    const float now = engine::Time::time() - loadTime_;
    auto shape = [&](int i) {
        if (i == 0) return engine::Vector3();
        // With dt 0.02 and offset 2, point 5 reads the curve 0.2 seconds ahead.
        return engine::Vector3(static_cast<float>(i) / kPoints * kSpan, curve.Evaluate(now + dt * static_cast<float>(i) * offset),
                               0.f);
    };
    l->SetPosition(0, engine::Vector3());
    for (int i = 1; i < kPoints; ++i) {
        const engine::Vector3 from = shape(i - 1);
        l->SetPosition(i, from + (shape(i) - from).normalized() * kSegment);
    }
}
