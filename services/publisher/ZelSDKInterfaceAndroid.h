#pragma once
// ZelSDKInterfaceAndroid: the back end that talks to the publisher's SDK on the Java side. Every
// request is one call on the game's activity: ReciveMessageFromOrvex(code, msg) with a SendAndroid
// code and a text body, or an argument-less getter. A call that throws is written to the error log
// and the game goes on: a message does nothing more, a getter answers false or 0. Answers come
// back through the receiver "ZelReceive".
//
// The activity (`jo`) is read once, at construction, from the player class's static
// "currentActivity"; a failure there is not caught and reaches the first access of the back end.

#include "platform/AndroidBridge.h"
#include "services/publisher/ZelSDKInterface.h"

#include <string>

namespace ZelSDK {

class ZelSDKInterfaceAndroid : public ZelSDKInterface {
  public:
    /// Throws engine::AndroidJavaException when the activity cannot be read.
    ZelSDKInterfaceAndroid();

    const char* Name() const override { return "ZelSDKInterfaceAndroid"; }

    void Login() override;
    void Logout() override;
    void switchAccount() override;
    void submitExtraData(const ZELUserExtraData& data) override;
    void Exit() override;

    /// Null or a failed check (checkPayParams) is refused and reported failed once; nothing is sent.
    void Pay(const ZELPayParams* payParams) override;
    void SetPropDeliveredComplete(const std::string& orderId) override;
    void Gift(const std::string& msg) override;

    void ShowSplash() override;
    void ShowBanner(const std::string& msg) override;
    void HideBanner() override;
    bool getIntersFlag() override;
    void ShowInters() override;
    bool getVideoFlag() override;
    void ShowReward() override;
    bool getHiddenVideoFlag() override;
    void ShowHiddenVideo() override;
    bool getBigNativeFlag() override;
    void showBigNative() override;
    void hideBigNative() override;
    bool getFloatIconFlag() override;
    void ShowFloatIcon(float posx, float posy) override;
    void HideFloatIcon() override;
    bool getNativeLucencyFlag() override;
    void ShowNativeLucency(float posx, float posy) override;
    void HideNativeLucency() override;
    void CentermutualPush(int valueType) override;

    void setGameArchive(const std::string& GameArchiveVersion, const std::string& data) override;
    void getGameArchive(const std::string& GameArchiveVersion) override;
    void ClearGameArchive(const std::string& gameArchiveVersion) override;
    /// Throws std::invalid_argument, before anything is sent, when `eventData` is not JSON.
    void UmCustomEvent(const std::string& eventId, const NullableText& eventData) override;
    void UmRegisterEvent(const std::string& eventName) override;
    void setUserProperty(const std::string& param) override;
    void showProtocol() override;
    void showUserAgreement() override;
    void getGameObbRes(const std::string& version) override;
    void getBlockedWords(const std::string& words) override;
    int requestChannelValue() override;
    bool isSingleGame() override;
    void Openforum() override;
    std::int64_t getNewTime() override;

    void OpenMoreGame() override;
    bool isSupportExit() override;
    void setVibrator(std::int64_t vibratorTime) override;

    /// The body of a ShowFloatIcon or ShowNativeLucency message: {"PosX": x, "PosY": y}.
    static std::string PositionBody(float posx, float posy);
    /// The body of an UmCustomEvent message; throws std::invalid_argument when `eventData` is not JSON.
    static std::string EventBody(const std::string& eventId, const NullableText& eventData);

  private:
    void SendMessageToAndroid(int Type, const std::string& msg);
    template <class T> T SDKCall(const std::string& method);

    engine::AndroidJavaObject jo; ///< the game's activity
};

} // namespace ZelSDK
