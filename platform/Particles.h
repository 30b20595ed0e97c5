#pragma once
// Particle systems as state: a system records whether it plays, how many times Play was called,
// and the particles emitted at once by Emit (the last burst and the total). Nothing is simulated or
// drawn. Playback ends on Stop; a system with `stopAfterCycle` that does not loop also ends by itself
// `duration` seconds (scaled time) after its last Play. With `stopCallback` set, every end of
// playback (by itself or by Stop) calls the `stopped` handler once.

#include "platform/Component.h"
#include "platform/Reflect.h"

#include <functional>

namespace engine {

class ParticleSystem : public Behaviour {
  public:
    bool playOnAwake = false;      ///< plays when the object first wakes
    bool looping = false;          ///< keeps playing past the cycle even with stopAfterCycle
    float duration = 1.f;          ///< seconds of one cycle
    bool stopAfterCycle = false;   ///< a system that does not loop ends after one cycle
    bool stopCallback = false;     ///< report the end of playback to `stopped`
    std::function<void()> stopped; ///< set in code by the component that listens

    template <class V> void Reflect(V& v) {
        v.Field("playOnAwake", playOnAwake);
        v.Field("looping", looping);
        v.Field("duration", duration);
        v.Field("stopAfterCycle", stopAfterCycle);
        v.Field("stopCallback", stopCallback);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Play", &ParticleSystem::Play);
        m.Method("Stop", &ParticleSystem::Stop);
        m.Method("Clear", &ParticleSystem::Clear);
    }

    /// Starts playing (again, when it plays already: the cycle restarts) and counts the call.
    void Play();
    /// Ends playback; the count stays.
    void Stop();
    /// Drops the live particles; playback state and count stay.
    void Clear();

    /// Emits `count` particles at once (none for 0 or less); playback state is unchanged.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    /// Play calls since creation, the one from playOnAwake included.
    int emissionCount() const { return emissionCount_; }
    /// The particles of the last Emit, 0 before the first.
    int lastEmitted() const { return lastEmitted_; }
    /// Particles emitted by Emit since creation.
    long long emittedTotal() const { return emittedTotal_; }
    /// Seconds since the last Play.
    float time() const { return time_; }

    void Awake() override;
    void Update() override;

  private:
    void Ended();

    bool playing_ = false;
    int emissionCount_ = 0;
    int lastEmitted_ = 0;
    long long emittedTotal_ = 0;
    float time_ = 0.f;
};

} // namespace engine
