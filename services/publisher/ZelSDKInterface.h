#pragma once
// ZelSDKInterface: the publisher SDK's back end behind the facade (ZelSDKManager). One back end
// serves the process; it holds one result handler per kind of answer. A request assigns its
// handler to the slot (never adds one), so only the latest request of each kind is live; the
// receiver ("ZelReceive") calls a slot only when it is set.
//
// Back ends: ZelSDKInterfaceAndroid (messages to the Java side), ZelSDKInterfaceNoAd (logs in at
// once, pays every rewarded video inside the request, ignores the rest). The channel TiKTok's back
// end is looked up by name and is not part of this program.

#include "services/publisher/ZELPayParams.h"
#include "services/publisher/ZELUserExtraData.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ZelSDK {

struct AdParams; // the advert status record (services/publisher/AdParams.h)

class ZelSDKInterface {
  public:
    using InitSDKSuccessful = std::function<void()>;
    using InitSDKFail = std::function<void()>;
    using LoginSuccess = std::function<void()>;
    using LoginFail = std::function<void()>;
    using LoginOut = std::function<void()>;
    using SwitchAccount = std::function<void()>;
    using PayResult = std::function<void(int code, const std::string& productId, const std::string& orderId)>;
    using RedeemResult = std::function<void(int propNumber, const std::string& propType, const std::string& msg)>;
    using ResourceResult = std::function<void(const std::string& msg)>;
    using GameArchiveResult = std::function<void(const std::string& msg)>;
    using BlockedWordsResult = std::function<void(bool reqSuccess, bool isContain)>;
    using SplashResult = std::function<void(const AdParams&)>;
    using BannerResult = std::function<void(const AdParams&)>;
    using IntersResult = std::function<void(const AdParams&)>;
    using RewardVideo = std::function<void(const std::string& code)>;
    using VideoResult = std::function<void(const AdParams&)>;
    using NativeResult = std::function<void(const AdParams&)>;
    using FloatIconResult = std::function<void(const AdParams&)>;
    using NativeLucencyResult = std::function<void(const AdParams&)>;

    // ---- result handlers: one slot each ----
    InitSDKSuccessful OnInitSDKSuccessful;
    InitSDKFail OnInitSDKFail;
    LoginSuccess OnLoginSuccess;
    LoginFail OnLoginFail;
    LoginOut OnLoginOut;
    SwitchAccount OnSwitchAccount;
    PayResult OnPayResult;
    RedeemResult OnRedeemResult;
    ResourceResult OnResourceResult;
    GameArchiveResult OnGameArchiveResult;
    BlockedWordsResult OnBlockedWordsResult;
    SplashResult OnSplashResult;
    BannerResult OnBannerResult;
    IntersResult OnIntersResult;
    RewardVideo OnRewardVideo;
    VideoResult OnVideoResult;
    NativeResult OnNativeResult;
    FloatIconResult OnFloatIconResult;
    NativeLucencyResult OnNativeLucencyResult;

    virtual ~ZelSDKInterface() = default;

    /// The back end's class name, for logs and the host's screen.
    virtual const char* Name() const = 0;

    // ---- account ----
    virtual void Login() = 0;
    virtual void Logout() = 0;
    virtual void switchAccount() = 0;
    virtual void submitExtraData(const ZELUserExtraData& data) = 0;
    virtual void Exit() = 0;

    // ---- pay and gifts ----
    /// `payParams` may be null: the order is refused and reported as failed.
    virtual void Pay(const ZELPayParams* payParams) = 0;
    virtual void SetPropDeliveredComplete(const std::string& orderId) = 0;
    virtual void Gift(const std::string& msg) = 0;

    // ---- adverts ----
    virtual void ShowSplash() = 0;
    virtual void ShowBanner(const std::string& msg) = 0;
    virtual void HideBanner() = 0;
    virtual bool getIntersFlag() = 0;
    virtual void ShowInters() = 0;
    virtual bool getVideoFlag() = 0;
    virtual void ShowReward() = 0;
    virtual bool getHiddenVideoFlag() = 0;
    virtual void ShowHiddenVideo() = 0;
    virtual bool getBigNativeFlag() = 0;
    virtual void showBigNative() = 0;
    virtual void hideBigNative() = 0;
    virtual bool getFloatIconFlag() = 0;
    virtual void ShowFloatIcon(float posx, float posy) = 0;
    virtual void HideFloatIcon() = 0;
    virtual bool getNativeLucencyFlag() = 0;
    virtual void ShowNativeLucency(float posx, float posy) = 0;
    virtual void HideNativeLucency() = 0;
    /// 1 centre, 2 select, 3 hidden.
    virtual void CentermutualPush(int valueType) = 0;

    // ---- cloud archive, analytics, pages, other services ----
    virtual void setGameArchive(const std::string& GameArchiveVersion, const std::string& data) = 0;
    virtual void getGameArchive(const std::string& GameArchiveVersion) = 0;
    virtual void ClearGameArchive(const std::string& gameArchiveVersion) = 0;
    /// `eventData` is JSON text, or null for an event without data.
    virtual void UmCustomEvent(const std::string& eventId, const NullableText& eventData) = 0;
    virtual void UmRegisterEvent(const std::string& eventName) = 0;
    virtual void setUserProperty(const std::string& param) = 0;
    virtual void showProtocol() = 0;
    virtual void showUserAgreement() = 0;
    virtual void getGameObbRes(const std::string& version) = 0;
    virtual void getBlockedWords(const std::string& words) = 0;
    virtual int requestChannelValue() = 0;
    virtual bool isSingleGame() = 0;
    virtual void Openforum() = 0;
    virtual std::int64_t getNewTime() = 0;

    // ---- with default bodies ----
    virtual void OpenMoreGame() {}
    virtual bool isSupportExit() { return false; }
    virtual void setVibrator(std::int64_t /*vibratorTime*/) {}
    virtual void ShowAchievementUI() {}
    virtual void SetAchievementProgress(const std::string& /*achievementId*/, float /*progress*/) {}
    virtual void HideAchievementUI() {}
    virtual void ShowLeaderboards() {}
    virtual void SetLeaderboardsProgress(const std::string& /*rankingId*/, float /*progress*/) {}
    virtual void HideLeaderboards() {}
    virtual void Rate(const std::string& /*appId*/) {}
    virtual void CopyCommentContent() {}
    virtual void GameCenter() {}
    virtual void CreateShortcut(std::function<void(bool)> /*csCallback*/) {}
    virtual void FollowUserProfile(std::function<void(bool)> /*csCallback*/) {}
    virtual void showGridGame(int /*type*/, int /*sizeType*/, int /*top*/, int /*left*/, std::function<void()> /*Show*/,
                              std::function<void()> /*Close*/, std::function<void(const std::string&)> /*Error*/,
                              std::function<void()> /*Click*/) {}
    virtual void hideGridGame(int /*type*/) {}

    /// Tests productId, productName and productDesc in that order; the first null or empty one is
    /// logged and reported once to OnPayResult (when set) as (1, productId, extension), and the
    /// result is false. The price is not tested.
    bool checkPayParams(const ZELPayParams& payParams);
};

} // namespace ZelSDK
