#pragma once
// The music manager of the main scene.
// Least body: only the per-frame step the game manager calls; music and sound replace it.

#include "platform/Component.h"
#include "platform/Reflect.h"

class AudioManager : public engine::Behaviour {
  public:
    static AudioManager* instance;

    int updates = 0; ///< frames AudioUpdate ran

    template <class V> void Reflect(V& v) { (void)v; }

    /// The music's per-frame step, driven by the game manager.
    void AudioUpdate() { ++updates; }

    void Awake() override;
    void OnDestroy() override;
};
