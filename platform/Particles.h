#pragma once
// Particle systems as state: a system records whether it plays, how many times Play was called,
// and the particles emitted at once by Emit (the last burst and the total). Nothing is simulated or drawn and playback never ends
// by itself: Stop or Clear ends it.

#include "platform/Component.h"
#include "platform/Reflect.h"

namespace engine {

class ParticleSystem : public Behaviour {
  public:
    bool playOnAwake = false; ///< plays when the object first wakes
    bool looping = false;     ///< content data; playback does not time out either way
    float duration = 1.f;     ///< seconds of one cycle (content data)

    template <class V> void Reflect(V& v) {
        v.Field("playOnAwake", playOnAwake);
        v.Field("looping", looping);
        v.Field("duration", duration);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Play", &ParticleSystem::Play);
        m.Method("Stop", &ParticleSystem::Stop);
        m.Method("Clear", &ParticleSystem::Clear);
    }

    /// Starts playing (again, when it plays already) and counts the call.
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

    void Awake() override;

  private:
    bool playing_ = false;
    int emissionCount_ = 0;
    int lastEmitted_ = 0;
    long long emittedTotal_ = 0;
};

} // namespace engine
