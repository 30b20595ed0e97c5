/*
 * Runs rewarded video requests to a ShowResult and keeps a bounded record of the answers. Request
 * picks the route: the editor finishes at once, Android goes to the native manager, and other
 * platforms run Simulate, which reports failure after a second. ShowRewardedVideo wraps that
 * callback in a routine that waits on isRun. ShowAd and ShowInsterstitial bypass Request and leave
 * no record.
 */
#include "services/publisher/AdManagerChinese.h"

#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

#include <memory>
#include <utility>

engine::InstanceSlot<AdManagerChinese> AdManagerChinese::instance{"AdManagerChinese"};

NIBU_COMPONENT(AdManagerChinese);

namespace {

std::deque<AdManagerChinese::Answered> answers;
std::uint64_t answered = 0;
const int answersReset = engine::Statics::Register(
    [] {
        answers.clear();
        answered = 0;
    },
    "AdManagerChinese answers");

bool OnAndroid() {
    return engine::Device::Platform() == engine::RuntimePlatform::Android;
}

bool InEditor() {
    return engine::Device::Platform() == engine::RuntimePlatform::Editor;
}

} // namespace

const std::deque<AdManagerChinese::Answered>& AdManagerChinese::Answers() {
    (void)answersReset;
    return answers;
}

void AdManagerChinese::Awake() {
    instance.Claim(this);
}

void AdManagerChinese::OnEnable() {
    HasVideo = true;
}

void AdManagerChinese::OnDestroy() {
    instance.Release(this);
}

void AdManagerChinese::ShowRewardedAds(std::function<void(ShowResult)> resultHandler) {
    Request("ShowRewardedAds", std::move(resultHandler));
}

void AdManagerChinese::Request(std::string request, std::function<void(ShowResult)> resultHandler) {
    // Owns the name and the handler, since it may run long after Request has returned.
    auto answer = [request = std::move(request), resultHandler = std::move(resultHandler)](ShowResult result) {
        // Recorded before the handler runs, so a handler that reads Answers finds its own entry.
        // Numbers start at 1 and keep rising when old entries are dropped.
        answers.push_back({++answered, request, result});
        if (answers.size() > kAnswersKept) answers.pop_front();
        if (resultHandler) resultHandler(result);
    };
    if (InEditor()) {
        answer(ShowResult::Finished);
        return;
    }
    ShowVideo([answer = std::move(answer)](Zelvar::ADResult result) {
        answer(result == Zelvar::ADResult::Success ? ShowResult::Finished : ShowResult::Failed);
    });
}

void AdManagerChinese::ShowVideo(std::function<void(Zelvar::ADResult)> callback) {
    if (OnAndroid()) {
        Zelvar::NativeManager::shareInstance().showVideo(std::move(callback));
        return;
    }
    StartRoutine(Simulate(std::move(callback)));
}

engine::Routine AdManagerChinese::Simulate(std::function<void(Zelvar::ADResult)> callback) {
    co_await engine::Wait(1.f);
    HasVideo = true;
    if (AddVideo) {
        AddVideoPlay = true;
    } else {
        videoended = true;
        // When ShowRewardedVideo is waiting, the callback below sets this flag again from the
        // failure, so the wait still ends as not earned.
        adResultSuccess = true;
        videoclosed = true;
    }
    // No advert source exists off Android and the editor: a waiting feature hears that it failed.
    if (callback) callback(Zelvar::ADResult::Fail);
}

engine::Routine AdManagerChinese::ShowRewardedVideo(std::function<void(bool)> result) {
    engine::Log::Info("对话框视频");
    engine::Ref<AdManagerChinese> self(this);
    // Both flags must be set before Request: in the editor the answer arrives inside that call,
    // and setting isRun afterwards would keep the loop below waiting.
    adResultSuccess = false;
    isRun = true;
    Request("ShowRewardedVideo", [self](ShowResult answer) {
        if (AdManagerChinese* front = self.Get()) {
            front->adResultSuccess = answer == ShowResult::Finished;
            front->isRun = false;
        }
    });
    // Ends on the answer or when the component is gone, which then counts as not earned.
    while (self && self->isRun)
        co_await engine::NextFrame();
    co_await engine::EndOfFrame();
    const bool earned = self && self->adResultSuccess;
    engine::Log::Info(std::string("视频回调： ") + (earned ? "True" : "False"));
    if (result) result(earned);
}

void AdManagerChinese::ToastMsg(std::string msg) {
    engine::Log::Info(msg);
}

bool AdManagerChinese::IsVideo() {
    HasVideo = true;
    return true;
}

void AdManagerChinese::ShowAd(std::string zone) {
    (void)zone;
    // A call made while an earlier ad is still open is ignored.
    if (!videoclosed) return;
    videoended = false;
    videoclosed = false;
    if (!OnAndroid()) {
        StartRoutine(Simulate(nullptr));
        return;
    }
    // Nothing plays on this path, so the flag is given back at once and the next call is accepted.
    videoclosed = true;
    if (engine::GameObject* panel = NoPlane.Get()) panel->SetActive(true);
}

void AdManagerChinese::ShowInsterstitial() {
    if (!OnAndroid()) {
        engine::Log::Info("展示插屏");
        return;
    }
    if (Zelvar::NativeManager::shareInstance().getIntersFlag()) Zelvar::NativeManager::shareInstance().showInterstitial(nullptr);
}
