#pragma once
// The music manager of the main scene: one background track per location, chosen from the scene's
// track list by location, conditions and named flags, crossfaded between its two music sources.
// A new track starts where the old one was (variations of one piece continue without a gap);
// dead zones skip the new track past a range, or hold the old one at full volume until the range
// has passed. A track can loop by crossfading into a fresh copy of itself. It also plays the shop
// sounds and one named effect at the save's effects volume. The camera asks for a location's
// music; the game manager runs the per-frame step after the UI update.

#include "core/CustomDialogueCondition.h"
#include "core/GameManager.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

#include <string>
#include <vector>

class AudioManager : public engine::Behaviour {
  public:
    /// Sample positions of tracks and dead zones count at this rate, whatever the clip's own.
    static constexpr int kSampleRate = 44100;

    /// A range of the previous track's samples in which a switch is treated specially.
    struct CrossfadeDeadZone {
        static constexpr engine::RecordInfo kRecord{"AudioManager+CrossfadeDeadZone"};
        int startDeadZone = 0;
        int endDeadZone = 0;
        std::vector<std::string> specificClips; ///< previous tracks' names it applies to; empty = any
        bool deadZoneSkip = false;              ///< skip the new track past the zone, else hold the old one

        template <class V> void Reflect(V& v) {
            v.Field("startDeadZone", startDeadZone);
            v.Field("endDeadZone", endDeadZone);
            v.Field("specificClips", specificClips);
            v.Field("deadZoneSkip", deadZoneSkip);
        }
        /// start < sample < end.
        bool InDeadZone(int sample) const { return startDeadZone < sample && sample < endDeadZone; }
        int GetOffset(int currentSample) const { return currentSample + endDeadZone - startDeadZone; }
        float GetOffsetSeconds(int currentSample) const {
            return static_cast<float>(endDeadZone - currentSample) / static_cast<float>(kSampleRate);
        }
    };

    /// One entry of the track list.
    struct BGM {
        static constexpr engine::RecordInfo kRecord{"AudioManager+BGM"};
        std::vector<CustomDialogueCondition> conditions;
        std::vector<std::string> restrictedSleepTime; ///< not viable while any of these flags exists
        std::vector<std::string> requiredSleepTime;   ///< viable only while all of these flags exist
        GameManager::SubLocation location = GameManager::SubLocation::None;
        engine::AudioClip clip;
        std::vector<CrossfadeDeadZone> deadZones;
        int transitionTempo = 0;        ///< above 0 the start is aligned to multiples of transitionTempo / 60 s
        float mainThemeOffset = 0.f;    ///< seconds added to the aligned delay
        int overExtendSampleOffset = 0; ///< added when the previous position lies past this track's end
        bool loopCrossfade = false;
        int loopCrossfadeTime = 0; ///< sample at which the loop crossfade starts

        template <class V> void Reflect(V& v) {
            v.Field("conditions", conditions);
            v.Field("restrictedSleepTime", restrictedSleepTime);
            v.Field("requiredSleepTime", requiredSleepTime);
            v.Field("location", location);
            v.Field("clip", clip);
            v.Field("deadZones", deadZones);
            v.Field("transitionTempo", transitionTempo);
            v.Field("mainThemeOffset", mainThemeOffset);
            v.Field("overExtendSampleOffset", overExtendSampleOffset);
            v.Field("loopCrossfade", loopCrossfade);
            v.Field("loopCrossfadeTime", loopCrossfadeTime);
        }
        /// Every condition passes (no conversation), no restricting flag exists, every required one does.
        bool Viable() const;
    };

    /// A named effect.
    struct Sound {
        static constexpr engine::RecordInfo kRecord{"AudioManager+Sound"};
        std::string title;
        engine::AudioClip clip;
        float volume = 1.f;
        float pitch = 1.f;

        template <class V> void Reflect(V& v) {
            v.Field("title", title);
            v.Field("clip", clip);
            v.Field("volume", volume);
            v.Field("pitch", pitch);
        }
    };

    /// What the last switch did, for the host's event log.
    struct Switch {
        std::string from, to;       ///< clip names ("" for none)
        int fromSample = 0;         ///< the previous source's position
        int startSample = 0;        ///< where the new track started
        float fadeDelay = 0.f;      ///< seconds the old track stays at full volume (a held dead zone)
        float requestedDelay = 0.f; ///< the tempo step's delayed play, overridden by the immediate play
    };

    static engine::InstanceSlot<AudioManager> instance; ///< set at creation

    std::vector<BGM> music; ///< the track list, in priority order
    std::vector<Sound> _sounds;
    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::AudioSource> crossMusicSource;
    bool crossed = false; ///< the current source is crossMusicSource
    bool loopCrossfade = false;
    int loopCrossfadeTime = 0;
    float crossFadeSpeed = 1.f; ///< fade progress per second
    float crossTime = 1.f;      ///< fade progress; a fade runs below 1 and may start negative (a delay)
    engine::AudioClip openShop;
    engine::AudioClip closeShop;

    template <class V> void Reflect(V& v) {
        v.Field("music", music);
        v.Field("_sounds", _sounds);
        v.Field("musicSource", musicSource);
        v.Field("crossMusicSource", crossMusicSource);
        v.Field("crossed", crossed);
        v.Field("loopCrossfade", loopCrossfade);
        v.Field("loopCrossfadeTime", loopCrossfadeTime);
        v.Field("crossFadeSpeed", crossFadeSpeed);
        v.Field("crossTime", crossTime);
        v.Field("openShop", openShop);
        v.Field("closeShop", closeShop);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("SetMusic", &AudioManager::SetMusicByName);
        m.Method("OpenShop", &AudioManager::OpenShop);
        m.Method("CloseShop", &AudioManager::CloseShop);
        m.Method("SfxPlay", &AudioManager::SfxPlay);
    }

    /// The music's per-frame step, driven by the game manager after the UI update.
    virtual void AudioUpdate();
    /// Plays the first viable track of the location; with none the music goes on unchanged.
    virtual void SetMusic(GameManager::SubLocation location);
    /// Switches to a track: nothing when the current source already holds its clip.
    void SetMusic(const BGM& bgm);

    void OpenShop();
    void CloseShop();
    /// Plays the clip of `_sounds[5]` once.
    void SfxPlay();

    /// The source of the current track, and the one fading out (either may be absent).
    engine::AudioSource* CurrentAudio() const { return (crossed ? crossMusicSource : musicSource).Get(); }
    engine::AudioSource* CrossAudio() const { return (crossed ? musicSource : crossMusicSource).Get(); }

    /// The last switch (none before the first); `switches` counts them.
    const Switch& lastSwitch() const { return lastSwitch_; }
    int switches() const { return switches_; }

    void Awake() override;
    void OnDestroy() override;

  private:
    /// Scene events and `call` name the sub-location; an unknown name is logged and changes nothing.
    void SetMusicByName(const std::string& location);
    void PlayEffect(const engine::AudioClip& clip, const char* what);

    Switch lastSwitch_;
    int switches_ = 0;
};
