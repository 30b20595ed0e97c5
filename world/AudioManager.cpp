#include "world/AudioManager.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

engine::InstanceSlot<AudioManager> AudioManager::instance{"AudioManager"};

NIBU_COMPONENT(AudioManager);

void AudioManager::Awake() {
    instance.Claim(this);
}

void AudioManager::OnDestroy() {
    instance.Release(this);
}

void AudioManager::SetMusicByName(const std::string& location) {
    GameManager::SubLocation parsed = GameManager::SubLocation::None;
    if (!engine::EnumFromName(location, parsed)) {
        engine::Log::Error("AudioManager '" + gameObject().Path() + "': SetMusic needs a sub-location name, found '" + location +
                           "'");
        return;
    }
    SetMusic(parsed);
}
