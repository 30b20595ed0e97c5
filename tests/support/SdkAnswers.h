#pragma once
// Tests that answer the advert front's videos as the SDK does: on the Android channel, with the
// host's SDK peer as the Java side, a request waits for a type-7 code delivered to "ZelReceive".

#include "core/GameSetting.h"
#include "host/SdkPeer.h"
#include "platform/Device.h"
#include "services/publisher/ShowResult.h"
#include "services/publisher/ZelSDKCallback.h"
#include "services/publisher/ZelSDKManager.h"

namespace gametest {

/// Puts the publisher layer on the Android channel with the recording peer (call before the scene loads).
inline void UseAndroidSdk() {
    engine::Device::SetPlatform(engine::RuntimePlatform::Android);
    GameSetting::OverrideChannel(GameSetting::ChannelType::Android);
    host::SdkPeer::Instance().Reset();
    host::SdkPeer::Instance().Install();
}

/// A rewarded video was requested and has had no code yet.
inline bool VideoPending() {
    const ZelSDK::ZelSDKManager::VideoRequest* video = ZelSDK::ZelSDKManager::LatestVideo();
    return video && !video->ended;
}

/// The SDK's code for the pending video: "1" for Finished, "0" otherwise. False when none is pending.
inline bool AnswerVideo(ShowResult result) {
    if (!VideoPending()) return false;
    ZelSDK::ZelSDKCallback::InitCallback().recieveMessageFromAndroid(result == ShowResult::Finished ? R"({"type":7,"msg":"1"})"
                                                                                                    : R"({"type":7,"msg":"0"})");
    return true;
}

} // namespace gametest
