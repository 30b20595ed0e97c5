/*
 * Gives the game one facade over the publisher back end, which is chosen from the game settings on
 * first need and then kept. PayCall, the archive calls and the advert shows first put a handler in
 * the back end's slot and then make the request, because an answer may come inside that call. The
 * handlers turn raw answers (pay codes, advert statuses, archive JSON) into the caller's
 * callbacks. Back end, latest video, pending order and delivered orders share one State; IsLogin
 * stands apart and decides whether login, logout, account switch and payment go through.
 */
#include "services/publisher/ZelSDKManager.h"

#include "core/GameSetting.h"
#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Statics.h"
#include "platform/Time.h"
#include "services/publisher/AdParams.h"
#include "services/publisher/ZelSDKCallback.h"
#include "services/publisher/ZelSDKInterface.h"
#include "services/publisher/ZelSDKInterfaceAndroid.h"
#include "services/publisher/ZelSDKInterfaceNoAd.h"
#include "ui/ToastMgr.h"

#include <memory>
#include <set>
#include <stdexcept>
#include <utility>

namespace ZelSDK {

engine::InstanceSlot<ZelSDKManager> ZelSDKManager::_instance{"ZelSDKManager"};
// The facade only reads this flag, apart from the reset below; the NoAd back end writes it in its
// own Login and Logout.
bool ZelSDKManager::IsLogin = false;

NIBU_COMPONENT(ZelSDKManager);

namespace {

using Callback = ZelSDKManager::Callback;

/// A video request with the callbacks its answer reaches.
struct VideoState {
    // The part that LatestVideo exposes; the callbacks stay private to this file.
    ZelSDKManager::VideoRequest view;
    Callback success;
    Callback fail;
};

// Everything the facade remembers between calls, held in memory only. Delivered orders are kept
// twice: the vector preserves the order of delivery for DeliveredOrders, the set answers quickly
// whether an id was seen. Both must be extended together.
struct State {
    std::unique_ptr<ZelSDKInterface> backEnd;
    std::shared_ptr<VideoState> latestVideo;
    std::shared_ptr<ZELPayParams> pendingOrder;
    std::uint64_t videoRequests = 0;
    std::vector<std::string> delivered;
    std::set<std::string> deliveredSet;
};

// A function-local static is built on first use, so it is ready even for code that runs during
// static initialisation.
State& S() {
    static State s;
    return s;
}

const int registered = engine::Statics::Register(
    [] {
        // Replacing the State destroys the back end together with its handler slots, so references
        // and pointers obtained from it end here. IsLogin lives outside State and has to be
        // cleared separately.
        S() = State{};
        ZelSDKManager::IsLogin = false;
    },
    "ZelSDKManager");

// Lets callers leave out a callback: calling an empty std::function would throw
// std::bad_function_call.
void Run(const Callback& callback) {
    if (callback) callback();
}

/// Back ends that are served by a type looked up by name. This program carries none: the TiKTok
/// channel's back end is not part of it.
using Factory = std::unique_ptr<ZelSDKInterface> (*)();
Factory FindBackEndType(const std::string&) {
    return nullptr;
}

// NoAd is tested first and so wins over TikTok if both hold. On the TikTok channel both lookups
// return null and the throw is reached; every other channel gets the Android back end.
std::unique_ptr<ZelSDKInterface> MakeBackEnd() {
    const GameSetting& setting = GameSetting::Instance();
    if (setting.IsNoAd()) return std::make_unique<ZelSDKInterfaceNoAd>();
    if (setting.IsTiKTok()) {
        // First qualified with the game's own library, then bare, as the channel's build names it.
        for (const char* name : {"nibu_game.TiTokInterfaceMini", "TiTokInterfaceMini"}) {
            if (Factory make = FindBackEndType(name)) return make();
        }
        throw std::runtime_error("ZelSDKManager: the TiKTok channel needs the back end 'TiTokInterfaceMini', which is not part "
                                 "of this program; set GameSetting.appChannelType to another channel");
    }
    return std::make_unique<ZelSDKInterfaceAndroid>();
}

/// The handler of a show wrapper's advert statuses. Splash and banner (wide) also take a load
/// failure (502) as a show failure.
std::function<void(const AdParams&)> StatusHandler(int adType, bool wide, Callback onAdShowSuccess, Callback onAdShowFailed,
                                                   Callback onAdClicked, Callback OnAdClosed) {
    // Captures copies of the callbacks, since the handler sits in a slot long after the show call
    // has returned. Statuses of another advert type are ignored, as are status values without a
    // case, so one show may run several callbacks, such as success, then click, then close.
    return [=](const AdParams& params) {
        if (params.adType != adType) return;
        switch (params.adStatus) {
        case AdParams::AD_SHOW_SUCCESS:
            Run(onAdShowSuccess);
            break;
        case AdParams::AD_SHOW_FAILED:
            Run(onAdShowFailed);
            break;
        case AdParams::AD_LOAD_FAILED:
            // For example, a banner that fails to load runs onAdShowFailed, while the same status
            // for an interstitial runs nothing.
            if (wide) Run(onAdShowFailed);
            break;
        case AdParams::AD_CLICK:
            Run(onAdClicked);
            break;
        case AdParams::AD_CLOSE:
            Run(OnAdClosed);
            break;
        default:
            break;
        }
    };
}

/// Ends a video request: its first "1" or "0" (or a show failure, as "0") runs its callback; a
/// later answer only restores the time scale. A request of ShowReward puts the time scale back to
/// 1 after its callback; one of ShowHidenVideo leaves it alone.
void AnswerVideo(const std::shared_ptr<VideoState>& video, const std::string& code) {
    // Example: "1" arrives and runs success, then "0" arrives for the same request. The second
    // answer lands here, so fail does not run as well and a reward cannot be paid twice.
    if (video->view.ended) {
        engine::Log::Warning("ZelSDKManager: video answer '" + code + "' for request " + std::to_string(video->view.number) +
                             ", which already ended as '" + video->view.endedAs + "'; nothing granted" +
                             (video->view.hidden ? "" : ", the time scale back to 1"));
        if (!video->view.hidden) engine::Time::SetTimeScale(1.f);
        return;
    }
    if (code == "1" || code == "0") {
        // Marked as ended before the callback runs, so an answer that arrives from inside the
        // callback is treated as a late one.
        video->view.ended = true;
        video->view.endedAs = code;
        Run(code == "1" ? video->success : video->fail);
    }
    // Also reached by a code other than "1" or "0": that leaves the request open, so a real answer
    // can still end it, but the game is running again.
    if (!video->view.hidden) engine::Time::SetTimeScale(1.f);
}

// Numbers requests from 1 after a reset. The new request replaces latestVideo, yet an older one
// stays alive as long as a handler still holds its shared pointer, so a late answer is matched to
// its own request and not to the newest.
std::shared_ptr<VideoState> NewVideo(bool hidden, Callback success, Callback fail) {
    auto video = std::make_shared<VideoState>();
    video->view.number = ++S().videoRequests;
    video->view.hidden = hidden;
    video->success = std::move(success);
    video->fail = std::move(fail);
    S().latestVideo = video;
    return video;
}

/// Points the back end's video answers at `video`. A show failure reported by status alone ends the
/// request: otherwise the game stays frozen.
void ListenForVideo(ZelSDKInterface& backEnd, const std::shared_ptr<VideoState>& video, Callback onAdShowSuccess,
                    Callback onAdShowFailed, Callback onAdClicked, Callback OnAdClosed) {
    std::function<void(const AdParams&)> status =
        StatusHandler(AdParams::AD_TYPE_VIDEO, false, std::move(onAdShowSuccess), std::move(onAdShowFailed),
                      std::move(onAdClicked), std::move(OnAdClosed));
    // The status callbacks run first, so on a show failure onAdShowFailed comes before fail. The
    // ended flag is read after them because a callback may itself have ended the request, for
    // instance through VideoShowFailed.
    backEnd.OnVideoResult = [video, status = std::move(status)](const AdParams& params) {
        status(params);
        if (params.adType == AdParams::AD_TYPE_VIDEO && params.adStatus == AdParams::AD_SHOW_FAILED && !video->view.ended)
            AnswerVideo(video, "0");
    };
    // The closure owns a share of the request, which keeps its callbacks valid even after
    // latestVideo points elsewhere.
    backEnd.OnRewardVideo = [video](const std::string& code) { AnswerVideo(video, code); };
}

/// Without availability a request ends at once as not paid.
void EndUnavailableVideo(const std::shared_ptr<VideoState>& video, const Callback& onAdShowFailed) {
    // Ended first, so VideoShowFailed called from either callback finds nothing open and fail runs
    // once. The time scale is not touched, because ShowReward freezes the game only after the
    // availability test. The order is onAdShowFailed, the toast, then fail.
    video->view.ended = true;
    video->view.endedAs = "0";
    Run(onAdShowFailed);
    ToastMgr::Show("暂时没有广告！");
    Run(video->fail);
}

std::string FacadeText() {
    // The facade object's text form, as the SDK's log line has it; empty before the facade exists.
    return ZelSDKManager::Existing() ? "ZelSDKManager (ZelSDK.ZelSDKManager)" : "";
}

} // namespace

// ---- access ----

ZelSDKManager& ZelSDKManager::Instance() {
    (void)registered;
    // Creates the facade on first use and returns the same object afterwards.
    if (ZelSDKManager* existing = _instance) return *existing;
    engine::GameObject& go = engine::GameObject::Create(kTypeName);
    ZelSDKManager* made = go.AddComponent<ZelSDKManager>();
    // Claims the slot and sets the flag here, without relying on Awake having run. Both come
    // before InitCallback, so a call to Instance made from there finds this facade and does not
    // create a second one.
    _instance.Claim(made);
    made->isFacade_ = true;
    ZelSDKCallback::InitCallback();
    engine::Object::DontDestroyOnLoad(go);
    return *made;
}

// Null until a facade has claimed the slot; unlike Instance it creates nothing.
ZelSDKManager* ZelSDKManager::Existing() {
    return _instance;
}

// The single place where a back end is made. The settings are read only while none exists, so a
// later channel change has no effect until the State is reset. If MakeBackEnd throws, the slot
// stays empty and the next call tries again.
ZelSDKInterface& ZelSDKManager::_zelSDKInterface() {
    engine::Log::Info("ZelSDKInterface:" + FacadeText());
    State& s = S();
    if (!s.backEnd) s.backEnd = MakeBackEnd();
    return *s.backEnd;
}

// For callers that must not trigger the choice of a back end; null before the first request that
// needs one.
ZelSDKInterface* ZelSDKManager::ExistingInterface() {
    return S().backEnd.get();
}

// Points into the shared state. Read it at once and do not keep it across another video request or
// a reset, which may free the request.
const ZelSDKManager::VideoRequest* ZelSDKManager::LatestVideo() {
    return S().latestVideo ? &S().latestVideo->view : nullptr;
}

// Null when no order is open, which includes the time after an answer of 0 or 1. The pointer
// should not be held across such an answer.
const ZELPayParams* ZelSDKManager::PendingOrder() {
    return S().pendingOrder.get();
}

// Order ids in the order they were granted. The reference follows later deliveries; copy the
// vector to keep a snapshot.
const std::vector<std::string>& ZelSDKManager::DeliveredOrders() {
    return S().delivered;
}

// ---- login ----

void ZelSDKManager::Login() {
    engine::Log::Info("泽尔瓦 OrvexSDK版本号：1.3.0");
    // A second login is refused here, before any back end is chosen. The flag is not set by this
    // method: it changes when the login has actually succeeded.
    if (IsLogin) {
        engine::Log::Info("玩家已经登录");
        return;
    }
    _zelSDKInterface().Login();
}

void ZelSDKManager::LogOut() {
    // Without a login nothing happens, and OnLoginOut is not called.
    if (IsLogin) _zelSDKInterface().Logout();
}

void ZelSDKManager::SwitchAccount() {
    if (IsLogin)
        _zelSDKInterface().switchAccount();
    else
        engine::Log::Info("玩家未登录，请直接登录账号，无需切换账号");
}

void ZelSDKManager::submitExtraData(const ZELUserExtraData& data) {
    _zelSDKInterface().submitExtraData(data);
}

void ZelSDKManager::Exit() {
    _zelSDKInterface().Exit();
}

int ZelSDKManager::getWidth() const {
    return engine::Device::ScreenWidth();
}

int ZelSDKManager::getHeight() const {
    return engine::Device::ScreenHeight();
}

// ---- pay and gifts ----

void ZelSDKManager::Pay(const ZELPayParams* payParams) {
    // Logged out, this starts a login and drops the order, so the caller has to pay again
    // afterwards. No pay handler is set here: an answer goes to whatever OnPayResult already
    // holds. A null payParams is passed on for the back end to judge.
    if (IsLogin)
        _zelSDKInterface().Pay(payParams);
    else
        _zelSDKInterface().Login();
}

// Pays with callbacks for one order. It takes payParams by value, so the caller's object need not
// outlive the call and is not altered by the answer.
void ZelSDKManager::PayCall(ZELPayParams payParams, PayCallback Sucess, PayCallback Fail) {
    ZelSDKInterface& backEnd = _zelSDKInterface();
    // Only the login is started; the order is neither stored nor sent, and neither callback runs.
    if (!IsLogin) {
        backEnd.Login();
        return;
    }
    // Shared by the handler, pendingOrder and this call, so the order survives until the answer
    // comes, however late.
    auto params = std::make_shared<ZELPayParams>(std::move(payParams));
    // Captures no reference to the back end; the confirmation below looks it up again, so the
    // closure does not depend on this call's local reference.
    backEnd.OnPayResult = [params, Sucess = std::move(Sucess), Fail = std::move(Fail)](int code, const std::string& productId,
                                                                                       const std::string& orderId) {
        // The callbacks receive the order with the ids from the answer. For an order refused by
        // checkPayParams as (1, "", "x"), Fail sees an empty productId and the orderId "x", which
        // was the extension.
        params->productId = productId;
        params->orderId = orderId;
        State& s = S();
        // Compares pointers, so an answer clears the pending order only if it is still this one
        // and not a newer order. Codes other than 0 and 1 leave it pending and run no callback.
        if ((code == 0 || code == 1) && s.pendingOrder == params) s.pendingOrder.reset();
        if (code == 0) {
            // An order is granted once: a repeated success answer for it is the SDK's echo.
            if (s.deliveredSet.count(orderId)) {
                engine::Log::Warning("ZelSDKManager: pay answer 0 for order '" + orderId + "' (product '" + productId +
                                     "'), which was already delivered; nothing granted, no second confirmation");
                return;
            }
            engine::Log::Info("支付成功");
            engine::Log::Info("Payment successful");
            // Recorded before the confirmation and the grant, so a repeated answer that arrives
            // during either of them already counts as delivered.
            s.deliveredSet.insert(orderId);
            s.delivered.push_back(orderId);
            // The confirmation goes out before the grant.
            _zelSDKInterface().SetPropDeliveredComplete(orderId);
            if (Sucess) Sucess(*params);
        } else if (code == 1) {
            engine::Log::Info("支付失败");
            engine::Log::Info("Payment failed");
            if (Fail) Fail(*params);
        }
    };
    // Must come before Pay: the Android back end refuses a bad order inside the call, and its
    // handler then clears pendingOrder. Set afterwards, the refused order would stay pending.
    S().pendingOrder = params;
    backEnd.Pay(params.get());
}

void ZelSDKManager::SetPropDeliveredComplete(const std::string& orderId) {
    _zelSDKInterface().SetPropDeliveredComplete(orderId);
}

// The code is forwarded unchecked, and no result handler is set here; an answer uses the slot
// OnRedeemResult.
void ZelSDKManager::GetGift(const std::string& code) {
    _zelSDKInterface().Gift(code);
}

// ---- cloud archive, analytics, other services ----

namespace {

// Unwraps the archive answer, so {"gameArchive":"abc"} gives the callback abc. Text that does not
// parse, JSON that is not an object and an object without the key are logged and dropped, in which
// case the callback does not run and the caller must not wait for it unconditionally.
ZelSDKInterface::GameArchiveResult ArchiveHandler(std::function<void(const std::string&)> callback) {
    return [callback = std::move(callback)](const std::string& msg) {
        std::string error;
        const std::optional<engine::json::Tree> tree = engine::json::ParseTree(msg, &error);
        if (!tree || !tree->is_object()) {
            engine::Log::Error("ZelSDKManager: archive answer is not a JSON object (" +
                               (tree ? std::string("found ") + tree->type_name() : error) + "); dropped");
            return;
        }
        const auto it = tree->find("gameArchive");
        if (it == tree->end()) {
            engine::Log::Error("ZelSDKManager: archive answer has no key \"gameArchive\"; dropped");
            return;
        }
        // A string value is handed over without its quotes; a nested value such as {"n":1} is
        // turned back into JSON text.
        const std::string text = it->is_string() ? it->get<std::string>() : engine::json::TreeText(*it);
        if (callback) callback(text);
    };
}

} // namespace

// Setting, getting and clearing share one slot. A second archive call made before the first is
// answered takes over the handler, and the answer carries no id by which the two could be told
// apart here.
void ZelSDKManager::SetGameArchive(const std::string& id, const std::string& data,
                                   std::function<void(const std::string&)> callback) {
    ZelSDKInterface& backEnd = _zelSDKInterface();
    backEnd.OnGameArchiveResult = ArchiveHandler(std::move(callback));
    backEnd.setGameArchive(id, data);
}

void ZelSDKManager::GetGameArchive(const std::string& id, std::function<void(const std::string&)> callback) {
    ZelSDKInterface& backEnd = _zelSDKInterface();
    backEnd.OnGameArchiveResult = ArchiveHandler(std::move(callback));
    backEnd.getGameArchive(id);
}

void ZelSDKManager::ClearGameArchive(const std::string& id, std::function<void(const std::string&)> callback) {
    ZelSDKInterface& backEnd = _zelSDKInterface();
    backEnd.OnGameArchiveResult = ArchiveHandler(std::move(callback));
    backEnd.ClearGameArchive(id);
}

// Passes null data, so on Android the event body has no "data" key.
void ZelSDKManager::UmCustomeEvent(const std::string& eventId) {
    _zelSDKInterface().UmCustomEvent(eventId, std::nullopt);
}

// The event id doubles as the key: ("shop", "open") becomes the data {"shop":"open"}.
void ZelSDKManager::UmCustomeEvents(const std::string& eventId, const std::string& label) {
    engine::json::Tree data = engine::json::Tree::object();
    data[eventId] = label;
    _zelSDKInterface().UmCustomEvent(eventId, engine::json::TreeText(data));
}

// Values are sent as JSON strings, even those that look like numbers. An empty map still produces
// an empty object, unlike UmCustomeEvent, which sends no data.
void ZelSDKManager::UmCustomeEventDictionary(const std::string& eventId, const std::map<std::string, std::string>& values) {
    engine::json::Tree data = engine::json::Tree::object();
    for (const auto& [key, value] : values)
        data[key] = value;
    _zelSDKInterface().UmCustomEvent(eventId, engine::json::TreeText(data));
}

// The three mutual-push calls differ only in their number: 2 here, 1 in CentermutualPush and 3 in
// HiddenMutualPush.
void ZelSDKManager::SelectmutualPush() {
    _zelSDKInterface().CentermutualPush(2);
}

void ZelSDKManager::CentermutualPush() {
    _zelSDKInterface().CentermutualPush(1);
}

void ZelSDKManager::HiddenMutualPush() {
    _zelSDKInterface().CentermutualPush(3);
}

void ZelSDKManager::showProtocol() {
    _zelSDKInterface().showProtocol();
}

void ZelSDKManager::showUserAgreement() {
    _zelSDKInterface().showUserAgreement();
}

void ZelSDKManager::getGameObbRes(const std::string& version, std::function<void(const std::string&)> callback) {
    ZelSDKInterface& backEnd = _zelSDKInterface();
    // Wrapped because the slot itself is then set even for an empty callback, which is tested when
    // the answer arrives.
    backEnd.OnResourceResult = [callback = std::move(callback)](const std::string& msg) {
        if (callback) callback(msg);
    };
    backEnd.getGameObbRes(version);
}

void ZelSDKManager::GetBlockedWords(const NullableText& str, std::function<void(bool, bool)> callback) {
    ZelSDKInterface& backEnd = _zelSDKInterface();
    backEnd.OnBlockedWordsResult = [callback = std::move(callback)](bool reqSuccess, bool isContain) {
        if (callback) callback(reqSuccess, isContain);
    };
    // Null or empty input is sent as the word "default", so the back end receives a non-empty
    // text.
    backEnd.getBlockedWords(IsNullOrEmpty(str) ? std::string("default") : *str);
}

int ZelSDKManager::RequestChannelValue() {
    return _zelSDKInterface().requestChannelValue();
}

bool ZelSDKManager::isSingleGame() {
    return _zelSDKInterface().isSingleGame();
}

// The result depends on the back end: NoAd throws std::logic_error, while Android returns 0 when
// its call fails.
std::int64_t ZelSDKManager::getNewTime() {
    return _zelSDKInterface().getNewTime();
}

bool ZelSDKManager::isSupportExit() {
    return _zelSDKInterface().isSupportExit();
}

void ZelSDKManager::setOpenforum() {
    _zelSDKInterface().Openforum();
}

// "When a back end exists": these never choose one.
#define NIBU_WITH_BACK_END(call)                                                                                                 \
    do {                                                                                                                         \
        if (ZelSDKInterface* backEnd = ExistingInterface()) backEnd->call;                                                       \
    } while (false)

// This call and the ones down to GameCenter are silently dropped while no back end exists. Of this
// group the Android back end overrides only OpenMoreGame and setVibrator; the others end in the
// interface's empty default bodies.
void ZelSDKManager::OpenMoreGame() {
    NIBU_WITH_BACK_END(OpenMoreGame());
}
void ZelSDKManager::setVibrator(std::int64_t milliseconds) {
    NIBU_WITH_BACK_END(setVibrator(milliseconds));
}
void ZelSDKManager::ShowAchievementUI() {
    NIBU_WITH_BACK_END(ShowAchievementUI());
}
void ZelSDKManager::SetAchievementProgress(const std::string& achievementId, float progress) {
    NIBU_WITH_BACK_END(SetAchievementProgress(achievementId, progress));
}
void ZelSDKManager::HideAchievementUI() {
    NIBU_WITH_BACK_END(HideAchievementUI());
}
void ZelSDKManager::ShowLeaderboards() {
    NIBU_WITH_BACK_END(ShowLeaderboards());
}
void ZelSDKManager::SetLeaderboardsProgress(const std::string& rankingId, float progress) {
    NIBU_WITH_BACK_END(SetLeaderboardsProgress(rankingId, progress));
}
void ZelSDKManager::HideLeaderboards() {
    NIBU_WITH_BACK_END(HideLeaderboards());
}
void ZelSDKManager::Rate(const std::string& appId) {
    NIBU_WITH_BACK_END(Rate(appId));
}
void ZelSDKManager::CopyCommentContent() {
    NIBU_WITH_BACK_END(CopyCommentContent());
}
void ZelSDKManager::GameCenter() {
    NIBU_WITH_BACK_END(GameCenter());
}

#undef NIBU_WITH_BACK_END

// Chooses a back end if needed, unlike the group above. Android and NoAd both inherit the empty
// default body, so with them csCallback does not run.
void ZelSDKManager::CreateShortcut(std::function<void(bool)> csCallback) {
    _zelSDKInterface().CreateShortcut(std::move(csCallback));
}

void ZelSDKManager::FollowUserProfile(std::function<void(bool)> csCallback) {
    _zelSDKInterface().FollowUserProfile(std::move(csCallback));
}

// The four callbacks are moved straight into the back end and not kept here; the inherited default
// body discards them.
void ZelSDKManager::showGridGame(int type, int sizeType, int top, int left, std::function<void()> Show,
                                 std::function<void()> Close, std::function<void(const std::string&)> Error,
                                 std::function<void()> Click) {
    _zelSDKInterface().showGridGame(type, sizeType, top, left, std::move(Show), std::move(Close), std::move(Error),
                                    std::move(Click));
}

void ZelSDKManager::hideGridGame(int type) {
    _zelSDKInterface().hideGridGame(type);
}

// ---- adverts ----

void ZelSDKManager::ShowSplash(Callback onAdShowSuccess, Callback onAdShowFailed, Callback onAdClicked, Callback OnAdClosed) {
    ZelSDKInterface& backEnd = _zelSDKInterface();
    // Splash and banner have no availability flag to ask, so the request goes out at once and a
    // load failure is the sign that nothing will be shown.
    backEnd.OnSplashResult = StatusHandler(AdParams::AD_TYPE_SPLASH, true, std::move(onAdShowSuccess), std::move(onAdShowFailed),
                                           std::move(onAdClicked), std::move(OnAdClosed));
    backEnd.ShowSplash();
}

void ZelSDKManager::ShowBanner(const std::string& msg, Callback onAdShowSuccess, Callback onAdShowFailed, Callback onAdClicked,
                               Callback OnAdClosed) {
    ZelSDKInterface& backEnd = _zelSDKInterface();
    backEnd.OnBannerResult = StatusHandler(AdParams::AD_TYPE_BANNER, true, std::move(onAdShowSuccess), std::move(onAdShowFailed),
                                           std::move(onAdClicked), std::move(OnAdClosed));
    backEnd.ShowBanner(msg);
}

void ZelSDKManager::HidenBanner() {
    _zelSDKInterface().HideBanner();
}

bool ZelSDKManager::IsInterFlag() {
    return _zelSDKInterface().getIntersFlag();
}

void ZelSDKManager::ShowInters(Callback OnAdClosed, Callback onAdShowSuccess, Callback onAdShowFailed, Callback onAdClicked) {
    ZelSDKInterface& backEnd = _zelSDKInterface();
    // onAdShowFailed is copied here, not moved, because the unavailable path below still calls it.
    // The handler is replaced even when no advert is available, which detaches the callbacks of an
    // earlier show.
    backEnd.OnIntersResult = StatusHandler(AdParams::AD_TYPE_INTERSTITIAL, false, std::move(onAdShowSuccess), onAdShowFailed,
                                           std::move(onAdClicked), std::move(OnAdClosed));
    if (IsInterFlag())
        backEnd.ShowInters();
    else
        Run(onAdShowFailed);
}

// Asked anew for each video. On Android a getter that throws gives false, so the request ends as
// unavailable.
bool ZelSDKManager::IsVideoFlag() {
    return _zelSDKInterface().getVideoFlag();
}

// Runs one rewarded video: success or fail is the paid result, the four advert callbacks follow
// its display. The request is registered and its handlers are set before availability is tested,
// so an unavailable video also shows up in LatestVideo, as ended with "0".
void ZelSDKManager::ShowReward(Callback success, Callback fail, Callback onAdShowSuccess, Callback onAdShowFailed,
                               Callback onAdClicked, Callback OnAdClosed) {
    ZelSDKInterface& backEnd = _zelSDKInterface();
    const std::shared_ptr<VideoState> video = NewVideo(false, std::move(success), std::move(fail));
    ListenForVideo(backEnd, video, std::move(onAdShowSuccess), onAdShowFailed, std::move(onAdClicked), std::move(OnAdClosed));
    if (!IsVideoFlag()) {
        EndUnavailableVideo(video, onAdShowFailed);
        return;
    }
    // Frozen before the request, because the NoAd back end answers inside ShowReward and that
    // answer sets the scale back to 1. In the opposite order the game would stay frozen.
    engine::Time::SetTimeScale(0.f);
    backEnd.ShowReward();
}

bool ZelSDKManager::IsHiddenVideoFlag() {
    return _zelSDKInterface().getHiddenVideoFlag();
}

// Follows the same path as ShowReward but does not freeze the game; the request is marked hidden
// so that AnswerVideo leaves the time scale alone too.
void ZelSDKManager::ShowHidenVideo(Callback success, Callback fail, Callback onAdShowSuccess, Callback onAdShowFailed,
                                   Callback onAdClicked, Callback OnAdClosed) {
    ZelSDKInterface& backEnd = _zelSDKInterface();
    const std::shared_ptr<VideoState> video = NewVideo(true, std::move(success), std::move(fail));
    ListenForVideo(backEnd, video, std::move(onAdShowSuccess), onAdShowFailed, std::move(onAdClicked), std::move(OnAdClosed));
    if (!IsHiddenVideoFlag()) {
        EndUnavailableVideo(video, onAdShowFailed);
        return;
    }
    backEnd.ShowHiddenVideo();
}

// Ends the latest video as not paid from outside the handlers. Returns false when there is no
// request or it has already ended, so repeated calls run fail once.
bool ZelSDKManager::VideoShowFailed() {
    // Holds its own share of the request: the fail callback may start another video, which
    // replaces latestVideo.
    const std::shared_ptr<VideoState> video = S().latestVideo;
    if (!video || video->view.ended) return false;
    AnswerVideo(video, "0");
    return true;
}

bool ZelSDKManager::IsBigNativeFlag() {
    return _zelSDKInterface().getBigNativeFlag();
}

void ZelSDKManager::ShowBigNative(Callback onAdShowSuccess, Callback onAdShowFailed, Callback onAdClicked, Callback OnAdClosed) {
    ZelSDKInterface& backEnd = _zelSDKInterface();
    backEnd.OnNativeResult = StatusHandler(AdParams::AD_TYPE_NATIVEBIG, false, std::move(onAdShowSuccess), onAdShowFailed,
                                           std::move(onAdClicked), std::move(OnAdClosed));
    // The flag is asked after the handler is set; without an advert onAdShowFailed runs directly,
    // before this method returns.
    if (IsBigNativeFlag())
        backEnd.showBigNative();
    else
        Run(onAdShowFailed);
}

void ZelSDKManager::HidenBigNative() {
    _zelSDKInterface().hideBigNative();
}

bool ZelSDKManager::getFloatIconFlag() {
    return _zelSDKInterface().getFloatIconFlag();
}

void ZelSDKManager::ShowFloatIcon(float x, float y, Callback onAdShowSuccess, Callback onAdShowFailed, Callback onAdClicked,
                                  Callback OnAdClosed) {
    ZelSDKInterface& backEnd = _zelSDKInterface();
    backEnd.OnFloatIconResult = StatusHandler(AdParams::AD_TYPE_FLOAT_ICON, false, std::move(onAdShowSuccess), onAdShowFailed,
                                              std::move(onAdClicked), std::move(OnAdClosed));
    // With NoAd the flag is false, so onAdShowFailed runs at once and the position is unused.
    if (getFloatIconFlag())
        backEnd.ShowFloatIcon(x, y);
    else
        Run(onAdShowFailed);
}

void ZelSDKManager::HidenFloatIcon() {
    _zelSDKInterface().HideFloatIcon();
}

bool ZelSDKManager::getNativeLucencyFlag() {
    return _zelSDKInterface().getNativeLucencyFlag();
}

void ZelSDKManager::ShowNativeLucency(float x, float y, Callback onAdShowSuccess, Callback onAdShowFailed, Callback onAdClicked,
                                      Callback OnAdClosed) {
    ZelSDKInterface& backEnd = _zelSDKInterface();
    backEnd.OnNativeLucencyResult = StatusHandler(AdParams::AD_TYPE_NATIVE_LUCENCY, false, std::move(onAdShowSuccess),
                                                  onAdShowFailed, std::move(onAdClicked), std::move(OnAdClosed));
    // Same choice as for the float icon: an unavailable advert reports failure inside the call and
    // sends nothing.
    if (getNativeLucencyFlag())
        backEnd.ShowNativeLucency(x, y);
    else
        Run(onAdShowFailed);
}

void ZelSDKManager::HideNativeLucency() {
    _zelSDKInterface().HideNativeLucency();
}

// ---- lifecycle ----

void ZelSDKManager::Awake() {
    // A second component leaves without setting isFacade_, so destroying it later neither releases
    // the slot nor quits the game.
    if (_instance) return;
    _instance.Claim(this);
    isFacade_ = true;
}

void ZelSDKManager::Update() {
    // Keys are polled on Android only; elsewhere this returns without reading input.
    if (engine::Device::Platform() != engine::RuntimePlatform::Android) return;
    // Back and home each send an exit request; both may go down in one frame.
    if (engine::Input::GetKeyDown(engine::Key::Escape)) Exit();
    // A separate test and not an else, so pressing both keys in one frame sends two requests.
    if (engine::Input::GetKeyDown(engine::Key::Home)) Exit();
}

void ZelSDKManager::OnDestroy() {
    // Only the component that holds the facade role closes the game. The slot is released first,
    // so Existing no longer leads to the dying object while the game quits.
    if (!isFacade_) return;
    _instance.Release(this);
    engine::Device::Quit();
}

} // namespace ZelSDK
