/*
 * Runs the background music on two audio sources that trade roles, and plays one-shot effects. A
 * request for a location picks a list entry; the switch then flips crossed, puts the clip on the
 * source that becomes current and restarts crossTime. The new track starts at volume 0, and
 * AudioUpdate does the audible part frame by frame, raising one source while lowering the other.
 */
#include "world/AudioManager.h"

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

#include <algorithm>
#include <cmath>

engine::InstanceSlot<AudioManager> AudioManager::instance{"AudioManager"};

NIBU_COMPONENT(AudioManager);

bool AudioManager::BGM::Viable() const {
    if (!CustomDialogueCondition::CheckAll(conditions)) return false;
    // The empty tests make an unused list count as no restriction, without asking the save.
    if (!restrictedSleepTime.empty() && SaveManager::SaveSleepExists(restrictedSleepTime, true)) return false;
    if (!requiredSleepTime.empty() && !SaveManager::SaveSleepExists(requiredSleepTime, false)) return false;
    return true;
}

void AudioManager::Awake() {
    instance.Claim(this);
}

void AudioManager::OnDestroy() {
    instance.Release(this);
}

void AudioManager::SetMusic(GameManager::SubLocation location) {
    for (const BGM& bgm : music) {
        // The scan stops at the first viable entry, so a conditional variant must stand before an
        // unconditional one of the same location to get its turn.
        if (bgm.location != location || !bgm.Viable()) continue;
        SetMusic(bgm);
        return;
    }
}

void AudioManager::SetMusic(const BGM& bgm) {
    engine::AudioSource* before = CurrentAudio();
    // Asking again for the playing clip must not restart it or its fade.
    if (before && before->clip == bgm.clip) return;

    crossTime = 0.f;
    // Flipping swaps what both accessors return, so it has to come before the two reads below: the
    // source that was playing is now the previous one.
    crossed = !crossed;
    engine::AudioSource* current = CurrentAudio();
    engine::AudioSource* previous = CrossAudio();
    if (!current) {
        engine::Log::Error("AudioManager '" + gameObject().Path() + "': no music source to play '" + bgm.clip.ToString() +
                           "' on (musicSource and crossMusicSource must both be set)");
        return;
    }
    current->clip = bgm.clip;
    current->SetVolume(0.f);
    loopCrossfade = bgm.loopCrossfade;
    loopCrossfadeTime = bgm.loopCrossfadeTime;

    // Start where the previous track is, wrapped by this track's length when it ran past it.
    const int p = previous ? previous->timeSamples() : 0;
    const std::string previousName = previous ? previous->clip.name() : std::string();
    const int length = bgm.clip.samples();
    int c = p;
    // With p at 500000, a length of 441000 and no extra offset, the track starts at sample 59000.
    if (p >= length) c = p - length + bgm.overExtendSampleOffset;

    // The first zone holding p decides, even when it is limited to other clips.
    float fadeDelay = 0.f;
    for (const CrossfadeDeadZone& zone : bgm.deadZones) {
        if (!zone.InDeadZone(p)) continue;
        const auto& only = zone.specificClips;
        if (!only.empty() && std::find(only.begin(), only.end(), previousName) == only.end()) break;
        if (zone.deadZoneSkip) {
            // Moves ahead by the zone's length: for a zone from 1000 to 5000 and p at 2000, c
            // becomes 6000.
            c = zone.GetOffset(p);
        } else {
            c = p;
            // A negative start delays the fade. With p 44100 samples before the zone's end,
            // crossTime starts at -1, which takes one second to reach 0 at a crossFadeSpeed of 1.
            crossTime = -zone.GetOffsetSeconds(p);
            fadeDelay = -crossTime;
        }
        break;
    }

    // Tempo alignment asks for a play on the next beat; the play below starts the track at once
    // all the same, and the source keeps the request (lastPlayDelay).
    float requestedDelay = 0.f;
    if (bgm.transitionTempo > 0) {
        const double beat = static_cast<double>(bgm.transitionTempo) / 60.0;
        requestedDelay = static_cast<float>(std::fmod(static_cast<double>(current->time()), beat) + bgm.mainThemeOffset);
        current->PlayDelayed(requestedDelay);
        current->SetVolume(0.f);
        current->SetTimeSamples(0);
    }

    // Set after the tempo step, which puts the position at 0, so that c is the one that counts.
    current->SetTimeSamples(c);
    current->Play();

    // Filled by position, so this list must follow the field order of Switch.
    lastSwitch_ = {previousName, bgm.clip.name(), p, current->timeSamples(), fadeDelay, requestedDelay};
    ++switches_;
}

void AudioManager::AudioUpdate() {
    engine::AudioSource* current = CurrentAudio();
    engine::AudioSource* cross = CrossAudio();
    const float V = SaveManager::save.volumn;

    if (crossTime < 1.f) {
        crossTime += engine::Time::deltaTime() * crossFadeSpeed;
        // At V 0.8 and crossTime 0.3 the old source gets 0.5 and the new one 0.3. A negative
        // crossTime is clamped to the full V for the old source, leaving 0 for the new. The inner
        // max keeps the upper bound from falling below the lower one, which std::clamp requires.
        const float v = std::clamp(V - crossTime, 0.f, std::max(V, 0.f));
        if (cross) cross->SetVolume(v);
        if (current) current->SetVolume(V - v);
        return;
    }
    if (!current) return;
    // Not reached during a fade, which returns above; a loop point passed meanwhile is caught
    // afterwards because the test is "at or past".
    if (loopCrossfade && current->timeSamples() >= loopCrossfadeTime) {
        // A fresh copy of the same clip from its start; the old copy fades out.
        const engine::AudioClip clip = current->clip;
        crossed = !crossed;
        engine::AudioSource* fresh = CurrentAudio();
        if (!fresh) return;
        fresh->Stop();
        fresh->clip = clip;
        fresh->SetVolume(0.f);
        fresh->Play();
        crossTime = 0.f;
        return;
    }
    // Outside a fade the volume is set every frame, so a changed setting is heard at once.
    current->SetVolume(V);
    if (cross && cross->isPlaying()) cross->Stop();
}

// Plays at the main camera's position, or at the origin when there is no camera; `what` only names
// the clip in the warning.
void AudioManager::PlayEffect(const engine::AudioClip& clip, const char* what) {
    if (clip.empty()) {
        engine::Log::Warning("AudioManager '" + gameObject().Path() + "': " + what + " has no clip");
        return;
    }
    const engine::Camera* camera = engine::Camera::main();
    const engine::Vector3 at = camera ? camera->transform().position() : engine::Vector3{};
    engine::AudioSource::PlayClipAtPoint(clip, at, SaveManager::save.sfx);
}

void AudioManager::OpenShop() {
    PlayEffect(openShop, "openShop");
}

void AudioManager::CloseShop() {
    PlayEffect(closeShop, "closeShop");
}

void AudioManager::SfxPlay() {
    if (_sounds.size() <= 5) {
        engine::Log::Error("AudioManager '" + gameObject().Path() + "': SfxPlay needs _sounds[5], the list has " +
                           std::to_string(_sounds.size()) + " entries");
        return;
    }
    PlayEffect(_sounds[5].clip, "_sounds[5]");
}

// Reflected under the name SetMusic. A valid name goes through the same scan as a direct request,
// so it too may leave the music unchanged.
void AudioManager::SetMusicByName(const std::string& location) {
    GameManager::SubLocation parsed = GameManager::SubLocation::None;
    if (!engine::EnumFromName(location, parsed)) {
        engine::Log::Error("AudioManager '" + gameObject().Path() + "': SetMusic needs a sub-location name, found '" + location +
                           "'");
        return;
    }
    SetMusic(parsed);
}
