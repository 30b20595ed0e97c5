#pragma once
// The text-reveal effect of a label: characters appear one after another, each over `duration`
// seconds, each starting `delay` seconds after the one before. A text of n characters (UTF-16
// units; a surrogate pair is revealed whole) takes duration + delay * n seconds to show in full.
// The label always holds the full text; the effect keeps the revealed part as state, which the
// screen and tests read. Time runs unscaled unless `ignoreTimeScale` is cleared, so a paused game
// (time scale 0) still reveals its texts.
//
// A character counts as revealed once its own animation has started; how it looks while it
// animates (fade, scale) is the label's drawing and is not modelled.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"

#include <cstddef>
#include <string>

namespace engine {

class TextReveal : public Behaviour {
  public:
    Ref<Text> label;             ///< null: the Text on the same object
    float duration = 0.2f;       ///< seconds one character's reveal animation lasts
    float delay = 0.05f;         ///< seconds between the starts of two characters
    bool ignoreTimeScale = true; ///< advance by unscaled time

    template <class V> void Reflect(V& v) {
        v.Field("label", label);
        v.Field("duration", duration);
        v.Field("delay", delay);
        v.Field("ignoreTimeScale", ignoreTimeScale);
    }

    /// Per-character duration and delay from now on; the elapsed time is kept (see SpeedUp).
    void SetTiming(float characterDuration, float characterDelay);
    /// Sets the label's text and hides it all (nothing plays until Play).
    void SetText(std::string text);
    /// Plays forward from the start (everything hidden first).
    void Play();
    /// Plays backward from what is revealed now until nothing is.
    void Reverse();
    /// Stops where it is; what is revealed stays.
    void Stop();
    /// Playing forward or backward and not yet at its end.
    bool IsPlaying() const { return direction_ != 0; }
    /// Played forward to the end (or set to 1) and the whole text is shown.
    bool IsFinished() const { return direction_ == 0 && elapsed_ >= TotalTime(); }
    /// New timing keeping the revealed fraction: the time already run is scaled to the new total.
    void SpeedUp(float characterDuration, float characterDelay);
    /// Jumps to a fraction of the total time (clamped to 0..1); the playing direction is kept.
    void SetProgress(float fraction);

    /// Elapsed time over total time, 0..1 (1 for an empty text).
    float Progress() const;
    /// duration + delay * characters.
    float TotalTime() const;
    /// UTF-16 units whose reveal has started.
    std::size_t RevealedUnits() const;
    /// The revealed start of the label's text.
    std::string RevealedText() const;
    /// The label's full text ("" without a label).
    std::string FullText() const;
    /// The label shown (the `label` field, else the Text on this object); may be null.
    Text* Label() const;

    /// Advances by one frame's time.
    void Update() override;

  private:
    std::size_t Units() const;

    float elapsed_ = 0.f; ///< seconds into the reveal, 0..TotalTime()
    int direction_ = 0;   ///< 1 forward, -1 backward, 0 stopped
};

} // namespace engine
