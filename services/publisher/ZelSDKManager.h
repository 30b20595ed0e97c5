#pragma once
// ZelSDKManager: the game's single entry to the publisher's SDK, on its own kept object
// "ZelSDKManager" (made on first use of Instance(), with the receiver "ZelReceive"). It forwards
// every request to the one back end, chosen once from GameSetting's channel, and installs the
// request's handlers in the back end's slots. Callers: the launch chain, the advert front, the
// gift-code handler and the pay front.
//
// The time scale is 0 from a rewarded video's request (ShowReward) until its answer. A request
// ends at its first "1" or "0", or at a show failure (status 505) reported for it; later answers
// only restore the time scale. A pay answer grants at most once per order id in this process.
//
// Every frame on Android, the back key and the home key each send the SDK's exit request. The
// facade quits the application when it is destroyed.

#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "services/publisher/ZELPayParams.h"
#include "services/publisher/ZELUserExtraData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZelSDK {

class ZelSDKInterface;

class ZelSDKManager : public engine::Behaviour {
  public:
    static constexpr const char* kTypeName = "ZelSDKManager";

    using Callback = std::function<void()>;
    using PayCallback = std::function<void(const ZELPayParams&)>;

    /// The facade; made (with its kept object and the receiver) on first use.
    static ZelSDKManager& Instance();
    /// The facade when one exists, else null; makes nothing.
    static ZelSDKManager* Existing();
    /// The back end, chosen on the first access from GameSetting's channel and kept. Throws
    /// std::runtime_error when the channel's back end cannot be made (TiKTok; an Android back end
    /// whose activity cannot be read).
    static ZelSDKInterface& _zelSDKInterface();
    /// The back end when one was made, else null; chooses nothing.
    static ZelSDKInterface* ExistingInterface();

    /// True after a successful login, false after a logout. The receiver and the back end
    /// without the SDK write it.
    static bool IsLogin;

    /// One rewarded-video request, from its show wrapper until its end.
    struct VideoRequest {
        std::uint64_t number = 0; ///< 1 for the first request of the run
        bool hidden = false;      ///< ShowHidenVideo (leaves the time scale alone)
        bool ended = false;       ///< answered "1" or "0", or failed to show
        std::string endedAs;      ///< "1" or "0" once ended
    };
    /// The latest video request, or null when none was made.
    static const VideoRequest* LatestVideo();
    /// The order ids confirmed as delivered in this process, in confirmation order.
    static const std::vector<std::string>& DeliveredOrders();

    // ---- access and login ----
    void Login();
    void LogOut();
    void SwitchAccount();
    void submitExtraData(const ZELUserExtraData& data);
    void Exit();
    int getWidth() const;
    int getHeight() const;

    // ---- pay and gifts ----
    void Pay(const ZELPayParams* payParams);
    /// When logged in, installs this request's pay handler and sends the order; else a login
    /// request, and the order is dropped.
    void PayCall(ZELPayParams payParams, PayCallback Sucess, PayCallback Fail);
    void SetPropDeliveredComplete(const std::string& orderId);
    void GetGift(const std::string& code);

    // ---- cloud archive, analytics, other services ----
    void SetGameArchive(const std::string& id, const std::string& data, std::function<void(const std::string&)> callback);
    void GetGameArchive(const std::string& id, std::function<void(const std::string&)> callback);
    void ClearGameArchive(const std::string& id, std::function<void(const std::string&)> callback);
    void UmCustomeEvent(const std::string& eventId);
    void UmCustomeEvents(const std::string& eventId, const std::string& label);
    void UmCustomeEventDictionary(const std::string& eventId, const std::map<std::string, std::string>& values);
    void SelectmutualPush();
    void CentermutualPush();
    void HiddenMutualPush();
    void showProtocol();
    void showUserAgreement();
    void getGameObbRes(const std::string& version, std::function<void(const std::string&)> callback);
    void GetBlockedWords(const NullableText& str, std::function<void(bool, bool)> callback);
    int RequestChannelValue();
    bool isSingleGame();
    std::int64_t getNewTime();
    bool isSupportExit();
    void setOpenforum();
    void OpenMoreGame();
    void setVibrator(std::int64_t milliseconds);
    void ShowAchievementUI();
    void SetAchievementProgress(const std::string& achievementId, float progress);
    void HideAchievementUI();
    void ShowLeaderboards();
    void SetLeaderboardsProgress(const std::string& rankingId, float progress);
    void HideLeaderboards();
    void Rate(const std::string& appId);
    void CopyCommentContent();
    void GameCenter();
    void CreateShortcut(std::function<void(bool)> csCallback);
    void FollowUserProfile(std::function<void(bool)> csCallback);
    void showGridGame(int type, int sizeType, int top, int left, std::function<void()> Show, std::function<void()> Close,
                      std::function<void(const std::string&)> Error, std::function<void()> Click);
    void hideGridGame(int type);

    // ---- adverts (any callback may be empty) ----
    void ShowSplash(Callback onAdShowSuccess = {}, Callback onAdShowFailed = {}, Callback onAdClicked = {},
                    Callback OnAdClosed = {});
    void ShowBanner(const std::string& msg, Callback onAdShowSuccess = {}, Callback onAdShowFailed = {},
                    Callback onAdClicked = {}, Callback OnAdClosed = {});
    void HidenBanner();
    bool IsInterFlag();
    /// Takes its callbacks closed first, unlike the other wrappers.
    void ShowInters(Callback OnAdClosed = {}, Callback onAdShowSuccess = {}, Callback onAdShowFailed = {},
                    Callback onAdClicked = {});
    bool IsVideoFlag();
    void ShowReward(Callback success = {}, Callback fail = {}, Callback onAdShowSuccess = {}, Callback onAdShowFailed = {},
                    Callback onAdClicked = {}, Callback OnAdClosed = {});
    bool IsHiddenVideoFlag();
    void ShowHidenVideo(Callback success = {}, Callback fail = {}, Callback onAdShowSuccess = {}, Callback onAdShowFailed = {},
                        Callback onAdClicked = {}, Callback OnAdClosed = {});
    bool IsBigNativeFlag();
    void ShowBigNative(Callback onAdShowSuccess = {}, Callback onAdShowFailed = {}, Callback onAdClicked = {},
                       Callback OnAdClosed = {});
    void HidenBigNative();
    bool getFloatIconFlag();
    void ShowFloatIcon(float x, float y, Callback onAdShowSuccess = {}, Callback onAdShowFailed = {}, Callback onAdClicked = {},
                       Callback OnAdClosed = {});
    void HidenFloatIcon();
    bool getNativeLucencyFlag();
    void ShowNativeLucency(float x, float y, Callback onAdShowSuccess = {}, Callback onAdShowFailed = {},
                           Callback onAdClicked = {}, Callback OnAdClosed = {});
    void HideNativeLucency();

    /// The pending video failed to show (a type-4 status 505 for it): for a ShowReward request,
    /// the time scale back to 1; the request ends as "0" (its fail callback runs). False, and
    /// nothing done, when no video request is pending.
    bool VideoShowFailed();

    // ---- lifecycle ----
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static engine::InstanceSlot<ZelSDKManager> _instance;
};

} // namespace ZelSDK
