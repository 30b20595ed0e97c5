#pragma once
// The opening cinematic's named sounds: the story's clip events set the music (SetBGM) and play
// one-shot effects at the main camera (PlaySFX) by name. A name no entry has throws
// "no such audio: NAME", which ends that event's call (the event logs it).

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

#include <string>
#include <vector>

class CutSceneAudioManager : public engine::Behaviour {
  public:
    struct AudioData {
        static constexpr engine::RecordInfo kRecord{"CutSceneAudioManager+AudioData", engine::RecordKind::Struct};
        std::string name;
        engine::AudioClip clip;
        float volume = 1.f;

        template <class V> void Reflect(V& v) {
            v.Field("name", name);
            v.Field("clip", clip);
            v.Field("volume", volume);
        }
    };

    engine::Ref<engine::AudioSource> music;
    std::vector<AudioData> sounds;

    template <class V> void Reflect(V& v) {
        v.Field("music", music);
        v.Field("sounds", sounds);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("SetBGM", &CutSceneAudioManager::SetBGM);
        m.Method("PlaySFX", &CutSceneAudioManager::PlaySFX);
    }

    void SetBGM(const std::string& _name);
    void PlaySFX(const std::string& _name);
    /// The entry of that name; throws std::runtime_error("no such audio: NAME") when none.
    const AudioData& Find(const std::string& _name) const;
};
