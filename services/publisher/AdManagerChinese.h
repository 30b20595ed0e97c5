#pragma once
// The rewarded-video front of the publisher, on the main scene's "AdManagerChinese" object.
// Game features ask it for a rewarded video and grant only on a finished answer.
// Stand-in: a request waits for the outside world's answer (the host's `sdk video
// finished|failed`, or a test's AnswerVideo); it shows nothing and reaches no SDK. The time scale
// is 0 from the request until the answer.

#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Reflect.h"

#include <functional>

/// The answer to a rewarded-video request; features grant only on Finished.
enum class ShowResult : int {
    Failed = 0,
    Skipped = 1,
    Finished = 2,
};

class AdManagerChinese : public engine::Behaviour {
  public:
    static engine::InstanceSlot<AdManagerChinese> instance; ///< the last front to wake

    bool adRunning = false; ///< a video is running (requested and not yet answered)

    template <class V> void Reflect(V& v) { v.Field("adRunning", adRunning); }

    bool AdIsRunning() const { return adRunning; }

    /// Requests a rewarded video; `onResult` runs once, with the answer. A request while another
    /// is pending answers the earlier one Failed first.
    void ShowRewardedVideo(std::function<void(ShowResult)> onResult);
    /// The outside world's answer to the pending video: clears the pending marks, puts the time
    /// scale back to 1 and runs the request's callback. False (and nothing done) when none is pending.
    bool AnswerVideo(ShowResult result);
    bool VideoPending() const { return static_cast<bool>(pending_); }

    void Awake() override;
    void OnDestroy() override;

  private:
    std::function<void(ShowResult)> pending_;
};
