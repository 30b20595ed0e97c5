// The SDK message receiver on any text, as the Android side could send anything to "ZelReceive":
// every input is relayed or dropped with one error line, on the back end without the SDK, whose
// handlers answer nothing back.

#include "core/GameSetting.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Log.h"
#include "services/publisher/ZelSDKCallback.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::SetEcho(false);
        GameSetting::OverrideChannel(GameSetting::ChannelType::NoAd);
        return true;
    }();
    (void)ready;
    ZelSDK::ZelSDKCallback::InitCallback().recieveMessageFromAndroid(std::string(fuzz::Input(data, size)));
    return 0;
}
