#pragma once
// The rewarded-video front of the game, on the main scene's "AdManagerChinese" object. The dialogue,
// the crop, fertiliser, props, letters and the lottery ask it for a video and grant only on a
// Finished answer. On Android it shows the video through the publisher facade (Zelvar::NativeManager,
// then the SDK facade's ShowReward, which holds the time scale at 0 until the SDK's answer); in the
// editor it answers Finished at once; elsewhere no advert source exists, so a request answers
// Failed after the 1 s simulation. The last answers are kept for the host's event log.

#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Routine.h"
#include "services/publisher/NativeManager.h"
#include "services/publisher/ShowResult.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

class AdManagerChinese : public engine::Behaviour {
  public:
    static engine::InstanceSlot<AdManagerChinese> instance; ///< set at creation

    /// An answered request: which call asked ("ShowRewardedVideo" or "ShowRewardedAds") and how it ended.
    struct Answered {
        std::uint64_t number = 0; ///< 1 for the first answer of the run, counting up
        std::string request;
        ShowResult result = ShowResult::Failed;
    };
    /// The most recent answers of every front, oldest first (at most kAnswersKept).
    static const std::deque<Answered>& Answers();
    static constexpr std::size_t kAnswersKept = 32;

    bool HasVideo = false;                   ///< a video can be offered; true each time the front is enabled
    bool AddVideo = false;                   ///< the simulation marks a counted play instead of ending the video
    bool AddVideoPlay = false;               ///< a counted play was marked; features clear it with their answer
    engine::Ref<engine::GameObject> NoPlane; ///< shown when an advert panel has nothing to play
    bool adResultSuccess = false;            ///< the dialogue's request earned its video
    bool isRun = false;                      ///< the dialogue's request waits for its answer
    bool videoended = false;
    bool videoclosed = true;           ///< no advert panel is up
    std::function<void()> EndCallback; ///< nothing calls it

    template <class V> void Reflect(V& v) {
        v.Field("HasVideo", HasVideo);
        v.Field("AddVideo", AddVideo);
        v.Field("AddVideoPlay", AddVideoPlay);
        v.Field("NoPlane", NoPlane);
        v.Field("adResultSuccess", adResultSuccess);
        v.Field("isRun", isRun);
        v.Field("videoended", videoended);
        v.Field("videoclosed", videoclosed);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("ShowAd", &AdManagerChinese::ShowAd);
        m.Method("ShowInsterstitial", &AdManagerChinese::ShowInsterstitial);
        m.Method("ToastMsg", &AdManagerChinese::ToastMsg);
    }

    /// One rewarded video; `resultHandler` hears Finished or Failed (never Skipped).
    void ShowRewardedAds(std::function<void(ShowResult)> resultHandler);
    /// The dialogue's routine: asks for a video, waits frames until the answer, waits for the end
    /// of the frame, then calls `result` with whether the video was earned.
    engine::Routine ShowRewardedVideo(std::function<void(bool)> result);
    bool GetVideoFlag() const { return true; }
    /// True only while an advert panel is up; only ShowAd puts one up, and nothing calls it.
    bool AdIsRunning() const { return !videoclosed; }
    /// Logs the notice; the player sees nothing.
    void ToastMsg(std::string msg);
    bool IsVideo();
    /// The advert panel simulation.
    void ShowAd(std::string zone);
    void ShowInsterstitial();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    /// Android: through the publisher facade; elsewhere the simulation, which answers Failed.
    void Request(std::string request, std::function<void(ShowResult)> resultHandler);
    void ShowVideo(std::function<void(Zelvar::ADResult)> callback);
    /// Sets the simulation's flags after 1 s; answers `callback` Fail when one is given.
    engine::Routine Simulate(std::function<void(Zelvar::ADResult)> callback);
};
