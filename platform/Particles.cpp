#include "platform/Particles.h"

#include "platform/ComponentRegistry.h"

namespace engine {

NIBU_COMPONENT(ParticleSystem);

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    ++emissionCount_;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    // No particles are kept, so there is nothing to drop.
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    lastEmitted_ = count;
    emittedTotal_ += count;
}

} // namespace engine
