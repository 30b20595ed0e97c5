/*
 * Answers login, logout and rewarded video on the spot, without any SDK, by calling the handler
 * slots directly.
 */
#include "services/publisher/ZelSDKInterfaceNoAd.h"

#include "platform/Json.h"
#include "platform/Log.h"
#include "services/publisher/ZelSDKManager.h"

#include <stdexcept>

namespace ZelSDK {

void ZelSDKInterfaceNoAd::Login() {
    engine::Log::Info("登录");
    // Set before the handler runs, so a handler that goes on to pay already counts as logged in.
    ZelSDKManager::IsLogin = true;
    if (LoginSuccess handler = OnLoginSuccess) handler();
}

void ZelSDKInterfaceNoAd::Logout() {
    engine::Log::Info("登出");
    ZelSDKManager::IsLogin = false;
    if (LoginOut handler = OnLoginOut) handler();
}

void ZelSDKInterfaceNoAd::submitExtraData(const ZELUserExtraData& data) {
    engine::Log::Info("提交游戏中角色数据：" + engine::json::ToJsonText(data));
}

// Calls a copy of the slot: a success callback may start another video, which replaces
// OnRewardVideo while this one runs.
void ZelSDKInterfaceNoAd::ShowReward() {
    // The video is granted inside the request: the facade's handler runs before ShowReward returns.
    if (RewardVideo handler = OnRewardVideo) handler("1");
}

std::int64_t ZelSDKInterfaceNoAd::getNewTime() {
    throw std::logic_error("ZelSDKInterfaceNoAd.getNewTime is not implemented");
}

} // namespace ZelSDK
