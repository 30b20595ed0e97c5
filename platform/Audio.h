#pragma once
// Audio as state: clips know their name, length in samples and sample rate; sources play them,
// and their sample position advances by the real (unscaled) frame time at the engine's Audio
// stage, after every other stage of the frame. Nothing is heard: the host and tests read the
// positions and volumes.
//
// A clip is a resource file whose text is {"audioClip": {"samples": N, "frequency": 44100,
// "channels": 2}}; a clip field in content names that file's resource path ("Audio/Music/Home"),
// and the clip's name is the path's last part ("Home"). A missing or malformed file is a content
// error naming the field.
//
// Source semantics:
// - Play starts from the current position; PlayDelayed(s) waits s real seconds first (the
//   request is remembered in lastPlayDelay even when a Play overrides it).
// - Stop ends playing or waiting and puts the position back to 0; a clip that runs out does the
//   same, unless the source loops, when the position wraps.
// - Setting the position past the clip's end wraps it on a looping source; on one that does not
//   loop it stays at the end, so a play from there finishes at the next step.
// - A disabled source or one on an inactive object stops.
// A one-shot (PlayClipAtPoint) is an object of its own playing the clip once, destroyed after the
// clip's length.

#include "platform/Component.h"
#include "platform/ContentFwd.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

/// An immutable clip. Copies share their data; two clips are equal when they are the same load
/// (a resource path is loaded once per content folder) or the same made clip.
class AudioClip {
  public:
    static constexpr int kDefaultFrequency = 44100;

    /// No clip.
    AudioClip() = default;
    /// A clip made in code (tests, generated sounds).
    static AudioClip Make(std::string name, int samples, int frequency = kDefaultFrequency, int channels = 2);
    /// The clip of a resource path, loaded once and kept until the content folder changes or the
    /// engine resets; none, with `error` set, when the file is missing or malformed.
    static std::optional<AudioClip> Load(std::string_view path, std::string* error = nullptr);

    bool empty() const { return data_ == nullptr; }
    explicit operator bool() const { return data_ != nullptr; }
    const std::string& name() const;
    const std::string& path() const; ///< "" for a made clip
    int samples() const;             ///< per channel
    int frequency() const;           ///< samples per second
    int channels() const;
    /// Seconds (samples / frequency); 0 for no clip.
    float length() const;
    /// The name, or "null" (the text screen and scripts show this).
    std::string ToString() const { return empty() ? std::string("null") : name(); }

    friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.data_ == b.data_; }

  private:
    friend struct ContentField<AudioClip>;
    /// The clip in `file` (a clip file), loaded once per file; `resourcePath` names it.
    static std::optional<AudioClip> LoadFile(const std::string& file, std::string_view resourcePath, std::string& error);

    struct Data {
        std::string name, path;
        int samples = 0, frequency = kDefaultFrequency, channels = 2;
    };
    explicit AudioClip(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
    std::shared_ptr<const Data> data_;
};

/// Content reading of a clip field: its resource path, loaded and checked at once.
template <> struct ContentField<AudioClip> {
    static void Read(const ContentJson& value, AudioClip& out, const std::string& path, ContentReadContext& context);
};

class AudioSource : public Behaviour {
  public:
    AudioClip clip;
    float volume = 1.f;       ///< 0 .. 1 (values outside are clamped when set by code)
    float pitch = 1.f;        ///< playback rate; the position advances by pitch × frequency per second
    bool loop = false;        ///< wrap at the clip's end instead of stopping
    bool playOnAwake = false; ///< start playing when enabled
    float spatialBlend = 0.f; ///< 0 = 2D, 1 = fully positional (recorded; nothing is mixed)

    template <class V> void Reflect(V& v) {
        v.Field("clip", clip);
        v.Field("volume", volume);
        v.Field("pitch", pitch);
        v.Field("loop", loop);
        v.Field("playOnAwake", playOnAwake);
        v.Field("spatialBlend", spatialBlend);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Play", &AudioSource::Play);
        m.Method("Stop", &AudioSource::Stop);
        m.Method("PlayDelayed", &AudioSource::PlayDelayed);
    }

    // playing
    /// Plays from the current position now (cancels a pending delay). No clip: logged, nothing.
    void Play();
    /// Plays from the current position after `seconds` of real time (0 or less: now).
    void PlayDelayed(float seconds);
    /// Ends playing or waiting; the position goes back to 0.
    void Stop();
    /// Playing, or waiting for a delayed play.
    bool isPlaying() const { return playing_ || waiting_; }
    /// Waiting for a delayed play, and how long is left.
    bool waitingToPlay() const { return waiting_; }
    float delayLeft() const { return waiting_ ? delayLeft_ : 0.f; }
    /// The delay of the last PlayDelayed call (kept when Play overrides it; 0 before any).
    float lastPlayDelay() const { return lastPlayDelay_; }

    // position
    int timeSamples() const { return static_cast<int>(position_); }
    /// See the banner for positions past the end. Negative positions become 0.
    void SetTimeSamples(int samples);
    float time() const;
    void SetTime(float seconds);

    /// Sets the volume, clamped to [0, 1].
    void SetVolume(float v);

    /// Advances the position by `seconds` of real time (the Audio stage calls it for every
    /// active source; tests may call it directly).
    void Step(float seconds);

    /// A new object "One shot audio" at `position` playing `clip` once at `volume`, destroyed after
    /// the clip's length. Null for no clip.
    static AudioSource* PlayClipAtPoint(const AudioClip& clip, Vector3 position, float volume = 1.f);

    void OnEnable() override;
    void OnDisable() override;

  private:
    double position_ = 0.0; ///< samples, fractional so short frames add up
    bool playing_ = false;
    bool waiting_ = false;
    float delayLeft_ = 0.f;
    float lastPlayDelay_ = 0.f;
};

namespace detail {
/// The Audio stage of Engine::Tick: every live source advances by the frame's real time.
void StepAudio(float unscaledSeconds);
} // namespace detail

} // namespace engine
