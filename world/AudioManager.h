#pragma once
// The music manager of the main scene.
// It remembers which sub-location's music was asked for last (SetMusic, from the camera when it
// finds the protagonist); it plays no music or sound, and its per-frame step does nothing.

#include "core/GameManager.h"
#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Reflect.h"

class AudioManager : public engine::Behaviour {
  public:
    static engine::InstanceSlot<AudioManager> instance; ///< the last manager to wake

    GameManager::SubLocation music = GameManager::SubLocation::None; ///< the sub-location whose music plays

    template <class V> void Reflect(V& v) { v.Field("music", music); }
    template <class M> static void ReflectMethods(M& m) { m.Method("SetMusic", &AudioManager::SetMusicByName); }

    /// The music's per-frame step, driven by the game manager.
    virtual void AudioUpdate() {}
    /// Switches to the music of a sub-location.
    virtual void SetMusic(GameManager::SubLocation location) { music = location; }

    void Awake() override;
    void OnDestroy() override;

  private:
    /// Scene events and `call` name the sub-location; an unknown name is logged and changes nothing.
    void SetMusicByName(const std::string& location);
};
