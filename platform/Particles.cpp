#include "platform/Particles.h"

#include "platform/ComponentRegistry.h"
#include "platform/Time.h"

namespace engine {

NIBU_COMPONENT(ParticleSystem);

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0.f;
    ++emissionCount_;
}

void ParticleSystem::Stop() {
    if (playing_) Ended();
}

void ParticleSystem::Clear() {
    // No particles are kept, so there is nothing to drop.
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    lastEmitted_ = count;
    emittedTotal_ += count;
}

void ParticleSystem::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    if (stopAfterCycle && !looping && time_ >= duration) Ended();
}

void ParticleSystem::Ended() {
    playing_ = false;
    // The handler may play the system again or destroy it: copy it first.
    if (stopCallback && stopped) {
        auto handler = stopped;
        handler();
    }
}

} // namespace engine
