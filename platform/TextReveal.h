#pragma once
// Text reveal on a label: characters appear one after another, each over `duration` seconds,
// each starting `delay` seconds after the one before it.

#include "platform/Component.h"
#include "platform/Reflect.h"

#include <string>

namespace engine {

class TextReveal : public Behaviour {
  public:
    template <class V> void Reflect(V& v) { (void)v; }

    void SetTiming(float duration, float delay) {
        duration_ = duration;
        delay_ = delay;
    }
    void SetText(std::string text);
    void Play();
    bool IsPlaying() const { return playing_; }
    float delay() const { return delay_; }
    float duration() const { return duration_; }
    /// Goes on at the new pace, keeping the fraction revealed.
    void SpeedUp(float duration, float delay);
    std::string VisibleText() const;

    void Update() override;

  private:
    float Total() const;
    std::string text_;
    float duration_ = 0.2f;
    float delay_ = 0.05f;
    float time_ = 0.f;
    bool playing_ = false;
};

} // namespace engine
