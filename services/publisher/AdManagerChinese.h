#pragma once
// The rewarded-video front of the publisher, on the main scene's "AdManagerChinese" object.
// Game features ask it for a rewarded video and grant only on a finished answer.
// Stand-in: a request waits for the outside world's answer (the host's `sdk video
// finished|failed`, or a test's AnswerVideo); it shows nothing and reaches no SDK. The time scale
// is 0 from the request until the answer. The last answers are kept for the host's event log.

#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Reflect.h"
#include "services/publisher/ShowResult.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

class AdManagerChinese : public engine::Behaviour {
  public:
    static engine::InstanceSlot<AdManagerChinese> instance; ///< the last front to wake

    /// An answered request: which call asked ("ShowRewardedVideo" or "ShowRewardedAds") and how it ended.
    struct Answered {
        std::uint64_t number = 0; ///< 1 for the first answer of the run, counting up
        std::string request;
        ShowResult result = ShowResult::Failed;
    };
    /// The most recent answers of every front, oldest first (at most kAnswersKept).
    static const std::deque<Answered>& Answers();
    static constexpr std::size_t kAnswersKept = 32;

    bool adRunning = false;    ///< a video is running (requested and not yet answered)
    bool HasVideo = false;     ///< a feature has offered a video (set by the crop's tap)
    bool AddVideoPlay = false; ///< a video play is being counted; cleared by the feature's answer
    bool AddVideo = false;     ///< a video view is being counted; cleared by the feature's answer

    template <class V> void Reflect(V& v) {
        v.Field("adRunning", adRunning);
        v.Field("HasVideo", HasVideo);
        v.Field("AddVideoPlay", AddVideoPlay);
        v.Field("AddVideo", AddVideo);
    }

    bool AdIsRunning() const { return adRunning; }

    /// Requests a rewarded video; `onResult` runs once, with the answer. A request while another
    /// is pending answers the earlier one Failed first.
    void ShowRewardedVideo(std::function<void(ShowResult)> onResult);
    /// The outside world's answer to the pending video: clears the pending marks, puts the time
    /// scale back to 1 and runs the request's callback. False (and nothing done) when none is pending.
    bool AnswerVideo(ShowResult result);
    /// The rewarded advert of the economy (the crop's doubled harvest and cut wait): requested and
    /// answered like ShowRewardedVideo; the request sets AddVideoPlay and AddVideo.
    void ShowRewardedAds(std::function<void(ShowResult)> onResult);
    /// Whether a video can be offered: always, as no SDK is asked.
    bool GetVideoFlag() const { return true; }
    bool VideoPending() const { return static_cast<bool>(pending_); }

    void Awake() override;
    void OnDestroy() override;

  private:
    void Request(std::string request, std::function<void(ShowResult)> onResult);

    std::function<void(ShowResult)> pending_;
    std::string pendingRequest_; ///< the call that asked for the pending video
};
