#include "world/AudioManager.h"

#include "platform/ComponentRegistry.h"
#include "platform/Statics.h"

AudioManager* AudioManager::instance = nullptr;

NIBU_COMPONENT(AudioManager);
[[maybe_unused]] static const int kAudioManagerStatics = engine::Statics::Register([] { AudioManager::instance = nullptr; }, "AudioManager");

void AudioManager::Awake() {
    instance = this;
}

void AudioManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
