#pragma once
// The music manager of the main scene.
// Stand-in: the per-frame step the game manager calls does nothing; no music or sound.

#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Reflect.h"

class AudioManager : public engine::Behaviour {
  public:
    static engine::InstanceSlot<AudioManager> instance; ///< the last manager to wake

    template <class V> void Reflect(V& v) { (void)v; }

    /// The music's per-frame step, driven by the game manager.
    virtual void AudioUpdate() {}

    void Awake() override;
    void OnDestroy() override;
};
