#include "world/AudioManager.h"

#include "platform/ComponentRegistry.h"

engine::InstanceSlot<AudioManager> AudioManager::instance{"AudioManager"};

NIBU_COMPONENT(AudioManager);

void AudioManager::Awake() {
    instance.Claim(this);
}

void AudioManager::OnDestroy() {
    instance.Release(this);
}
