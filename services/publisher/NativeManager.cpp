/*
 * Passes advert and gift-code requests to the SDK facade and hands pay and gift results to
 * registered listeners. showVideo and showInterstitial first test the matching flag, then either
 * pass the callback on or answer Fail at once. Video answers return through the two functions
 * given to ShowReward, while interstitial answers come through OnInterHandle. Listeners are kept
 * in two lists that share one id counter.
 */
#include "services/publisher/NativeManager.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "services/publisher/ZelSDKManager.h"

#include <algorithm>
#include <utility>

namespace Zelvar {

engine::InstanceSlot<NativeManager> NativeManager::instance{"NativeManager"};
std::mutex NativeManager::lockInstance;

NIBU_COMPONENT(NativeManager);

// showVideoAd does not set OnVideoHandle, so a video requested through it is not answered from
// here.
void NativeInterface::videoClose() {
    if (OnVideoHandle) OnVideoHandle(ADResult::Success);
}

void NativeInterface::videoFail() {
    if (OnVideoHandle) OnVideoHandle(ADResult::Fail);
}

void NativeInterface::bannerFail() {
    engine::Log::Info("banner load failed.....");
}

void NativeInterface::interstitialFail() {
    engine::Log::Info("interstitial load failed.....");
    if (OnInterHandle) OnInterHandle(ADResult::Fail);
}

void NativeInterface::interstitialClose() {
    engine::Log::Info("interstitial close.....");
    if (OnInterHandle) OnInterHandle(ADResult::Success);
}

void NativeInterface::showVideoAd(std::function<void(ADResult)> callback) {
    if (!callback) return;
    // The two answers share the callback: exactly one of them runs per request.
    auto shared = std::make_shared<std::function<void(ADResult)>>(std::move(callback));
    ZelSDK::ZelSDKManager::Instance().ShowReward([shared] { (*shared)(ADResult::Success); },
                                                 [shared] { (*shared)(ADResult::Fail); }, nullptr, nullptr, nullptr, nullptr);
}

void NativeInterface::setBannerVisible(bool visible) {
    (void)visible;
}

void NativeInterface::showInterstitialAd(std::function<void(ADResult)> callback) {
    // Replaces the handler of an earlier request, whose caller is then no longer answered. The
    // wrapper accepts an empty callback, and it stays set after an answer until the next request
    // replaces it.
    OnInterHandle = [callback = std::move(callback)](ADResult result) {
        if (callback) callback(result);
    };
}

bool NativeInterface::getVideoFlag() const {
    return ZelSDK::ZelSDKManager::Instance().IsVideoFlag();
}

bool NativeInterface::getIntersFlag() const {
    return ZelSDK::ZelSDKManager::Instance().IsInterFlag();
}

// The first test avoids the lock once an instance exists; the second, under the lock, catches one
// claimed in between.
NativeManager& NativeManager::shareInstance() {
    if (NativeManager* live = instance) return *live;
    std::lock_guard<std::mutex> lock(lockInstance);
    if (NativeManager* live = instance) return *live;
    for (NativeManager* found : engine::Object::FindObjectsOfType<NativeManager>()) {
        // An object already marked for destruction would leave the slot pointing at a manager
        // about to go.
        if (found->IsPendingDestroy()) continue;
        instance.Claim(found);
        return *found;
    }
    engine::GameObject& go = engine::GameObject::Create("NativeManager");
    NativeManager* made = go.AddComponent<NativeManager>();
    // Awake also claims an empty slot; claiming here makes sure the slot is set before the
    // reference is returned.
    instance.Claim(made);
    engine::Object::DontDestroyOnLoad(go);
    return *made;
}

void NativeManager::Awake() {
    // Keeps the manager that is already claimed; a further copy stays alive but does not take the
    // slot.
    if (!instance) instance.Claim(this);
}

void NativeManager::Start() {
    // Only a root object is marked to be kept; a manager under a parent is not marked here.
    if (gameObject().transform().parent() == nullptr) engine::Object::DontDestroyOnLoad(gameObject());
}

void NativeManager::OnDestroy() {
    instance.Release(this);
}

void NativeManager::showVideo(std::function<void(ADResult)> callback) {
    if (getVideoFlag()) {
        showVideoAd(std::move(callback));
        return;
    }
    // This answer arrives before showVideo returns, so callers must have their waiting state set
    // before they call.
    if (callback) callback(ADResult::Fail);
    engine::Log::Info("rewarded video load failed...");
}

void NativeManager::showInterstitial(std::function<void(ADResult)> callback) {
    if (getIntersFlag()) {
        showInterstitialAd(std::move(callback));
        return;
    }
    // Without the flag the caller hears Fail inside this call; with it, the answer waits for
    // interstitialFail or interstitialClose.
    if (callback) callback(ADResult::Fail);
    engine::Log::Info("interstitial ad load failed...");
}

void NativeManager::giftPackageRedemption(std::string code) {
    // Counts UTF-16 units, not bytes: eight common Chinese characters take 24 bytes in UTF-8 and
    // still pass.
    if (code.empty() || engine::text::Utf16Length(code) != 8) {
        engine::Log::Info("giftPackageRedemption failed : code format error...");
        return;
    }
    ZelSDK::ZelSDKManager::Instance().GetGift(code);
}

void NativeManager::onPayResult(int result, const std::string& goodsId, const std::string& orderId) {
    // Zero means paid. Any other result is logged and reaches no listener, so pay listeners only
    // ever receive 0.
    if (result != 0) {
        engine::Log::Error("pay failed... goodsId:" + goodsId + " orderId:" + orderId);
        return;
    }
    // A copy: a listener may add or remove listeners while the event runs.
    const auto listeners = onPayCallbackEvent_;
    for (const auto& listener : listeners)
        listener.call(0, goodsId, orderId);
}

void NativeManager::onGiftResult(int propNumber, const std::string& propType, const std::string& msg) {
    // Copied for the same reason as in onPayResult. Unlike there, no result is filtered out.
    const auto listeners = onGiftExchangeEvent_;
    for (const auto& listener : listeners)
        listener.call(propNumber, propType, msg);
}

void NativeManager::payGood(const std::string& goodsId, const std::string& goodsName, float price,
                            const std::string& description) {
    (void)goodsId, (void)goodsName, (void)price, (void)description;
}

int NativeManager::AddPayListener(PayListener listener) {
    // The counter is raised before use and shared with the gift list, so ids start at 1 and do not
    // repeat between the lists: pay 1, gift 2, pay 3.
    onPayCallbackEvent_.push_back({++nextListener_, std::move(listener)});
    return nextListener_;
}

void NativeManager::RemovePayListener(int id) {
    // An unknown id removes nothing. A listener removed while an event runs may still be called in
    // that round, since the round walks a copy.
    std::erase_if(onPayCallbackEvent_, [id](const auto& l) { return l.id == id; });
}

int NativeManager::AddGiftListener(GiftListener listener) {
    onGiftExchangeEvent_.push_back({++nextListener_, std::move(listener)});
    return nextListener_;
}

void NativeManager::RemoveGiftListener(int id) {
    std::erase_if(onGiftExchangeEvent_, [id](const auto& l) { return l.id == id; });
}

} // namespace Zelvar
