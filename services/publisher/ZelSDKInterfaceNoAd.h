#pragma once
// ZelSDKInterfaceNoAd: the back end of the channel NoAd, which reaches no SDK. It logs the player
// in at once, pays every rewarded video inside the request (the answer "1" before ShowReward
// returns) and ignores payment, gift codes and every other request, which never answer. The
// video, interstitial and big-native flags are true, the float-icon and native-lucency flags false.

#include "services/publisher/ZelSDKInterface.h"

namespace ZelSDK {

class ZelSDKInterfaceNoAd : public ZelSDKInterface {
  public:
    const char* Name() const override { return "ZelSDKInterfaceNoAd"; }

    void Login() override;
    void Logout() override;
    void switchAccount() override {}
    void submitExtraData(const ZELUserExtraData& data) override;
    void Exit() override {}

    void Pay(const ZELPayParams*) override {}
    void SetPropDeliveredComplete(const std::string&) override {}
    void Gift(const std::string&) override {}

    void ShowSplash() override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner() override {}
    bool getIntersFlag() override { return true; }
    void ShowInters() override {}
    bool getVideoFlag() override { return true; }
    void ShowReward() override;
    bool getHiddenVideoFlag() override { return true; }
    void ShowHiddenVideo() override {}
    bool getBigNativeFlag() override { return true; }
    void showBigNative() override {}
    void hideBigNative() override {}
    bool getFloatIconFlag() override { return false; }
    void ShowFloatIcon(float, float) override {}
    void HideFloatIcon() override {}
    bool getNativeLucencyFlag() override { return false; }
    void ShowNativeLucency(float, float) override {}
    void HideNativeLucency() override {}
    void CentermutualPush(int) override {}

    void setGameArchive(const std::string&, const std::string&) override {}
    void getGameArchive(const std::string&) override {}
    void ClearGameArchive(const std::string&) override {}
    void UmCustomEvent(const std::string&, const NullableText&) override {}
    void UmRegisterEvent(const std::string&) override {}
    void setUserProperty(const std::string&) override {}
    void showProtocol() override {}
    void showUserAgreement() override {}
    void getGameObbRes(const std::string&) override {}
    void getBlockedWords(const std::string&) override {}
    int requestChannelValue() override { return 0; }
    bool isSingleGame() override { return true; }
    void Openforum() override {}
    /// Not supported by this back end: throws std::logic_error.
    std::int64_t getNewTime() override;

    bool isSupportExit() override { return true; }
};

} // namespace ZelSDK
