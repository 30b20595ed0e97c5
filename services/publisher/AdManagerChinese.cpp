#include "services/publisher/AdManagerChinese.h"

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Time.h"

#include <utility>

engine::InstanceSlot<AdManagerChinese> AdManagerChinese::instance{"AdManagerChinese"};

NIBU_COMPONENT(AdManagerChinese);

namespace {

std::deque<AdManagerChinese::Answered> answers;
std::uint64_t answered = 0;

} // namespace

const std::deque<AdManagerChinese::Answered>& AdManagerChinese::Answers() {
    return answers;
}

void AdManagerChinese::Awake() {
    instance.Claim(this);
}

void AdManagerChinese::OnDestroy() {
    // A feature waiting on a video that can no longer be answered hears that it failed.
    if (pending_) AnswerVideo(ShowResult::Failed);
    instance.Release(this);
}

void AdManagerChinese::ShowRewardedVideo(std::function<void(ShowResult)> onResult) {
    Request("ShowRewardedVideo", std::move(onResult));
}

void AdManagerChinese::Request(std::string request, std::function<void(ShowResult)> onResult) {
    if (pending_) {
        engine::Log::Warning("AdManagerChinese: a rewarded video was requested while another was pending; the earlier one fails");
        AnswerVideo(ShowResult::Failed);
    }
    pending_ = onResult ? std::move(onResult) : [](ShowResult) {};
    pendingRequest_ = std::move(request);
    adRunning = true;
    engine::Time::SetTimeScale(0.f);
}

bool AdManagerChinese::AnswerVideo(ShowResult result) {
    if (!pending_) return false;
    std::function<void(ShowResult)> callback = std::move(pending_);
    pending_ = nullptr;
    answers.push_back({++answered, std::move(pendingRequest_), result});
    if (answers.size() > kAnswersKept) answers.pop_front();
    pendingRequest_.clear();
    adRunning = false;
    engine::Time::SetTimeScale(1.f);
    callback(result);
    return true;
}

void AdManagerChinese::ShowRewardedAds(std::function<void(ShowResult)> onResult) {
    engine::Log::Info("AdManagerChinese: rewarded advert requested");
    AddVideoPlay = true;
    AddVideo = true;
    Request("ShowRewardedAds", std::move(onResult));
}
