// The SDK facade: the back end chosen once, login and pay routing, the handler slots, the
// advert statuses, the time scale around rewarded videos, the exit request and quit on destroy.

#include "SdkFixture.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "services/publisher/AdParams.h"
#include "ui/ToastMgr.h"

#include <stdexcept>

namespace {

using sdktest::SdkFixture;
using ZelSDK::AdParams;
using ZelSDK::ZelSDKManager;
using Channel = GameSetting::ChannelType;

AdParams Status(int type, int status) {
    AdParams p;
    p.adType = type;
    p.adStatus = status;
    return p;
}

class FacadeTest : public SdkFixture {
  protected:
    std::vector<std::string> seen;
    // The callback appends its own label, so `seen` shows both which callbacks ran and in what
    // order. It captures the fixture and must not outlive it.
    ZelSDKManager::Callback Note(std::string what) {
        return [this, what] { seen.push_back(what); };
    }
};

TEST_F(FacadeTest, TheBackEndIsChosenOnceFromTheChannel) {
    // The channel has to be set before the first back end access, because that access fixes the
    // choice for the rest of the test.
    GameSetting& setting = Channel(Channel::NoAd);
    engine::LogCapture log;
    EXPECT_STREQ(BackEnd().Name(), "ZelSDKInterfaceNoAd");
    setting.appChannelType = Channel::Android;
    EXPECT_STREQ(BackEnd().Name(), "ZelSDKInterfaceNoAd");
    // Every access writes its line; the facade's text form once it exists.
    EXPECT_EQ(log.Entries().front().text, "ZelSDKInterface:");
    // Making the facade changes what the next access logs: the line then ends in the facade's text
    // instead of stopping after the colon.
    Sdk();
    BackEnd();
    EXPECT_TRUE(log.Contains("ZelSDKInterface:ZelSDKManager (ZelSDK.ZelSDKManager)"));
}

TEST_F(FacadeTest, WithoutAGameSettingTheAndroidBackEndServes) {
    engine::LogCapture log;
    EXPECT_STREQ(BackEnd().Name(), "ZelSDKInterfaceAndroid");
}

TEST_F(FacadeTest, TheTikTokChannelHasNoBackEndHere) {
    Channel(Channel::TiKTok);
    // The second pass shows that a failed choice is not remembered as done: it throws again, and
    // no half-made back end is left behind.
    for (int access = 0; access < 2; ++access) {
        SCOPED_TRACE(access);
        try {
            BackEnd();
            ADD_FAILURE() << "expected the access to fail";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("TiTokInterfaceMini"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(ZelSDKManager::ExistingInterface(), nullptr);
}

TEST_F(FacadeTest, LoginWhileLoggedInLogsAndSendsNothing) {
    engine::LogCapture log;
    Sdk().Login();
    EXPECT_EQ(Sent(), std::vector<std::string>{"1 "});
    // The flag is set by hand in place of an SDK answer; the first Login only sent its request,
    // code 1 with an empty text.
    ZelSDKManager::IsLogin = true;
    Sdk().Login();
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_TRUE(log.Contains("泽尔瓦 OrvexSDK版本号：1.3.0"));
    EXPECT_TRUE(log.Contains("玩家已经登录"));
}

TEST_F(FacadeTest, NoAdLogsInAtOnceAndStopsASecondLogin) {
    Channel(Channel::NoAd);
    int successes = 0;
    // The handler must be in its slot before Login, because this back end reports success inside
    // the call and no frame runs afterwards.
    BackEnd().OnLoginSuccess = [&] { ++successes; };
    engine::LogCapture log;
    Sdk().Login();
    EXPECT_TRUE(ZelSDKManager::IsLogin);
    EXPECT_EQ(successes, 1);
    Sdk().Login();
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(log.Contains("玩家已经登录"));
    Sdk().LogOut();
    EXPECT_FALSE(ZelSDKManager::IsLogin);
    // After the log-out there is no account to switch from, so the call logs a hint to log in
    // directly.
    Sdk().SwitchAccount();
    EXPECT_TRUE(log.Contains("玩家未登录，请直接登录账号，无需切换账号"));
}

class PayTest : public FacadeTest {
  protected:
    std::vector<std::string> grants, fails;

    // Makes an order with a product id, name and description. Both callbacks note "product/order"
    // from the parameters they are handed, not from `p`, so a test can see which ids the SDK's
    // answer put there.
    void Order(const char* product = "636801") {
        ZelSDK::ZELPayParams p;
        p.productId = product;
        p.productName = "n";
        p.productDesc = "d";
        Sdk().PayCall(
            p,
            [this](const ZelSDK::ZELPayParams& r) { grants.push_back(r.productId.value_or("") + "/" + r.orderId.value_or("")); },
            [this](const ZelSDK::ZELPayParams& r) { fails.push_back(r.productId.value_or("") + "/" + r.orderId.value_or("")); });
    }
    static void Answer(int code, const std::string& product, const std::string& order) {
        // The handler is copied out of its slot, so a callback that assigns the slot again cannot
        // destroy the function while it runs. ASSERT_TRUE leaves only this helper, not the calling
        // test, when the slot is empty.
        ZelSDK::ZelSDKInterface::PayResult handler = BackEnd().OnPayResult;
        ASSERT_TRUE(handler);
        handler(code, product, order);
    }
};

TEST_F(PayTest, WhileLoggedOutTheOrderBecomesALoginAndIsDropped) {
    Order();
    EXPECT_EQ(Sent(), std::vector<std::string>{"1 "});
    // No pay handler is assigned and neither callback runs, so nothing of the order is left to
    // resume after the login. The player has to order again.
    EXPECT_FALSE(BackEnd().OnPayResult);
    EXPECT_TRUE(grants.empty());
    EXPECT_TRUE(fails.empty());
}

TEST_F(PayTest, SuccessConfirmsTheDeliveryBeforeTheGrant) {
    ZelSDKManager::IsLogin = true;
    Order();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].substr(0, 2), "2 ");
    EXPECT_NE(ZelSDKManager::PendingOrder(), nullptr);
    // The grant sees the confirmation already sent.
    std::size_t sentAtGrant = 0;
    ZelSDK::ZELPayParams p;
    p.productId = "636801";
    p.productName = "n";
    p.productDesc = "d";
    // This second request takes over the handler slot, so the answer below runs its grant and not
    // the one from Order().
    Sdk().PayCall(p,
                  [&](const ZelSDK::ZELPayParams& r) {
                      sentAtGrant = Sent().size();
                      grants.push_back(r.productId.value_or("") + "/" + r.orderId.value_or(""));
                  },
                  {});
    Answer(0, "636802", "A-1");
    EXPECT_EQ(Sent().back(), "7 A-1");
    // The count seen inside the grant equals the final count and the last message is "7 A-1", so
    // the delivery confirmation went out before the grant ran.
    EXPECT_EQ(sentAtGrant, Sent().size());
    EXPECT_EQ(grants, std::vector<std::string>{"636802/A-1"}); // the answer's product and order
    EXPECT_EQ(ZelSDKManager::PendingOrder(), nullptr);
}

TEST_F(PayTest, AnOrderIsGrantedOnceWhateverTheSdkRepeats) {
    ZelSDKManager::IsLogin = true;
    Order();
    Answer(0, "636801", "A-1");
    // Taken after the first answer, so an unchanged count later proves that the repeat sent
    // nothing.
    const std::size_t sent = Sent().size();
    engine::LogCapture log;
    Answer(0, "636801", "A-1");
    EXPECT_EQ(grants.size(), 1u);
    EXPECT_EQ(Sent().size(), sent); // no second delivery confirmation
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'A-1'"));
    // A late answer for another order still reaches the latest handler and grants what it names.
    Answer(0, "636809", "B-2");
    EXPECT_EQ(grants, (std::vector<std::string>{"636801/A-1", "636809/B-2"}));
    EXPECT_EQ(Sent().back(), "7 B-2");
    // A new request does not reopen a delivered order.
    Order();
    // Delivered ids outlive the order they came from: A-1 is refused although a fresh request is
    // pending, and the list still holds each id once, in delivery order.
    Answer(0, "636801", "A-1");
    EXPECT_EQ(grants.size(), 2u);
    EXPECT_EQ(ZelSDKManager::DeliveredOrders(), (std::vector<std::string>{"A-1", "B-2"}));
}

TEST_F(PayTest, FailureAndOtherCodes) {
    ZelSDKManager::IsLogin = true;
    Order();
    // A code other than 0 or 1 leaves the order pending, so the code 1 that follows can still
    // finish it through the fail callback.
    Answer(2, "636801", "C-3"); // copies the ids, calls nothing
    EXPECT_TRUE(grants.empty());
    EXPECT_TRUE(fails.empty());
    EXPECT_EQ(ZelSDKManager::PendingOrder()->orderId, "C-3");
    Answer(1, "636801", "C-3");
    EXPECT_EQ(fails, std::vector<std::string>{"636801/C-3"});
    EXPECT_TRUE(grants.empty());
}

TEST_F(PayTest, ARefusedOrderReachesFailOnce) {
    ZelSDKManager::IsLogin = true;
    ZelSDK::ZELPayParams p;
    p.productId = "636801";
    p.extension = "ext";
    engine::LogCapture log;
    // Name and description are left unset, unlike in Order(), and the call reports the failure
    // itself without sending anything. The order id in the report, "ext", is the text given as
    // extension.
    Sdk().PayCall(p, {}, [this](const ZelSDK::ZELPayParams& r) {
        fails.push_back(r.productId.value_or("") + "/" + r.orderId.value_or(""));
    });
    EXPECT_EQ(fails, std::vector<std::string>{"636801/ext"});
    EXPECT_TRUE(Sent().empty());
}

TEST_F(FacadeTest, ARequestAssignsItsHandlerSlot) {
    Sdk().ShowInters(Note("first closed"));
    Sdk().ShowInters(Note("second closed"));
    // A slot holds one handler, so the second request replaces the first one's callbacks. A closed
    // status that arrives late for the first advert would reach the second request's callback.
    BackEnd().OnIntersResult(Status(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_CLOSE));
    EXPECT_EQ(seen, std::vector<std::string>{"second closed"});
}

TEST_F(FacadeTest, AdvertStatusesReachTheirCallbacks) {
    struct Case {
        const char* what;
        int type;
        int status;
        std::vector<std::string> expected;
    };
    // The kinds do not treat every status alike: 502 reaches the fail callback of splash and
    // banner, but for an interstitial it is silent and only 505 counts as a failure. 501 and 503
    // call nothing in the cases that use them.
    const Case cases[] = {
        {"splash shown", AdParams::AD_TYPE_SPLASH, 504, {"splash shown"}},
        {"splash load failed", AdParams::AD_TYPE_SPLASH, 502, {"splash failed"}},
        {"banner load failed", AdParams::AD_TYPE_BANNER, 502, {"banner failed"}},
        {"banner loaded", AdParams::AD_TYPE_BANNER, 501, {}},
        {"inters load failed", AdParams::AD_TYPE_INTERSTITIAL, 502, {}},
        {"inters show failed", AdParams::AD_TYPE_INTERSTITIAL, 505, {"inters failed"}},
        {"inters clicked", AdParams::AD_TYPE_INTERSTITIAL, 506, {"inters clicked"}},
        {"native closed", AdParams::AD_TYPE_NATIVEBIG, 507, {"native closed"}},
        {"float icon shown", AdParams::AD_TYPE_FLOAT_ICON, 504, {"float shown"}},
        {"lucency clicked", AdParams::AD_TYPE_NATIVE_LUCENCY, 506, {"lucency clicked"}},
        {"status 503", AdParams::AD_TYPE_SPLASH, 503, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        // All six kinds are requested in each pass, so each slot holds a live handler. A status
        // routed to the wrong kind would then add a label of that kind to `seen`.
        Sdk().ShowSplash(Note("splash shown"), Note("splash failed"), Note("splash clicked"), Note("splash closed"));
        Sdk().ShowBanner("b", Note("banner shown"), Note("banner failed"), Note("banner clicked"), Note("banner closed"));
        Sdk().ShowInters(Note("inters closed"), Note("inters shown"), Note("inters failed"), Note("inters clicked"));
        Sdk().ShowBigNative(Note("native shown"), Note("native failed"), Note("native clicked"), Note("native closed"));
        Sdk().ShowFloatIcon(1, 2, Note("float shown"), Note("float failed"), Note("float clicked"), Note("float closed"));
        Sdk().ShowNativeLucency(1, 2, Note("lucency shown"), Note("lucency failed"), Note("lucency clicked"),
                                Note("lucency closed"));
        // The receiver hands every status to the slot of its kind; a handler also ignores other kinds.
        ZelSDK::ZelSDKInterface& b = BackEnd();
        const AdParams p = Status(c.type, c.status);
        for (auto* slot : {&b.OnSplashResult, &b.OnBannerResult, &b.OnIntersResult, &b.OnNativeResult, &b.OnFloatIconResult,
                           &b.OnNativeLucencyResult})
            (*slot)(p);
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(FacadeTest, NoAdHasNoFloatIconOrLucencyAdvert) {
    Channel(Channel::NoAd);
    Sdk().ShowFloatIcon(1, 2, Note("float shown"), Note("float failed"));
    Sdk().ShowNativeLucency(1, 2, Note("lucency shown"), Note("lucency failed"));
    // The fail callbacks run inside the calls: no answer is fed to the back end before this check.
    EXPECT_EQ(seen, (std::vector<std::string>{"float failed", "lucency failed"}));
}

TEST_F(FacadeTest, SmallWrappersSendTheirArguments) {
    // An empty text and a missing one are both sent as "default"; only a real word goes out as
    // written.
    Sdk().GetBlockedWords(std::string(), {});
    Sdk().GetBlockedWords(std::nullopt, {});
    Sdk().GetBlockedWords(std::string("word"), {});
    Sdk().UmCustomeEvents("shop", "open");
    Sdk().UmCustomeEventDictionary("buy", {{"item", "5"}, {"count", "2"}});
    Sdk().SelectmutualPush();
    Sdk().CentermutualPush();
    Sdk().HiddenMutualPush();
    Sdk().GetGift("ABCD1234");
    // The single-event form uses the event id as the key of its data too, giving {"shop":"open"}.
    // The dictionary form writes its keys in sorted order, so "count" comes before "item" although
    // it was given second. The three push calls share code 37 and differ only in their text.
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "30 default", "30 default", "30 word", R"(20 {"eventId":"shop","data":{"shop":"open"}})",
                          R"(20 {"eventId":"buy","data":{"count":"2","item":"5"}})", "37 2", "37 1", "37 3", "6 ABCD1234"}));
}

TEST_F(FacadeTest, ArchiveAnswersPassTheirTextOrAreDropped) {
    std::vector<std::string> got;
    Sdk().GetGameArchive("1", [&](const std::string& text) { got.push_back(text); });
    EXPECT_EQ(Sent().back(), "26 1");
    BackEnd().OnGameArchiveResult(R"({"gameArchive":"save=text"})");
    engine::LogCapture log;
    // Broken JSON and valid JSON without the "gameArchive" key are both dropped with one error
    // each. The callback does not run, so a caller cannot take an empty text for a saved game.
    BackEnd().OnGameArchiveResult("not json");
    BackEnd().OnGameArchiveResult(R"({"other":1})");
    EXPECT_EQ(got, std::vector<std::string>{"save=text"});
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

// ---- rewarded videos and the time scale ----

class VideoTest : public FacadeTest {
  protected:
    void Request() { Sdk().ShowReward(Note("success"), Note("fail"), Note("shown"), Note("show failed")); }
    static void Code(const std::string& code) {
        ZelSDK::ZelSDKInterface::RewardVideo handler = BackEnd().OnRewardVideo;
        ASSERT_TRUE(handler);
        handler(code);
    }
    // Feeds a status to the video slot, which is separate from the slot Code() uses for the
    // reward. One request fills both, and an answer can arrive through either.
    static void VideoStatus(int status) {
        ZelSDK::ZelSDKInterface::VideoResult handler = BackEnd().OnVideoResult;
        ASSERT_TRUE(handler);
        handler(Status(AdParams::AD_TYPE_VIDEO, status));
    }
};

TEST_F(VideoTest, NoAdPaysInsideTheRequest) {
    Channel(Channel::NoAd);
    Request();
    // Only the reward is noted: this back end never reports the video as shown. The request is
    // also over before ShowReward returns, so callers must be ready for the callback to run inside
    // the call.
    EXPECT_EQ(seen, std::vector<std::string>{"success"});
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(ZelSDKManager::LatestVideo()->ended);
}

TEST_F(VideoTest, NoAdNeverAnswersAHiddenVideo) {
    Channel(Channel::NoAd);
    Sdk().ShowHidenVideo(Note("success"), Note("fail"));
    // Neither callback runs, and the request stays open rather than failing, so a caller must not
    // wait for a hidden video here.
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(ZelSDKManager::LatestVideo()->ended);
}

TEST_F(VideoTest, TheTimeScaleIsZeroUntilTheAnswer) {
    struct Case {
        const char* what;
        // Holding the answer as a function lets one table mix reward codes with a video status.
        std::function<void()> answer;
        std::vector<std::string> expected;
        bool ended;
    };
    // An unknown code such as "x" calls nothing and does not end the video, yet it still restores
    // the time scale, so the game does not stay frozen. Status 505 ends the request by itself: the
    // show-failed callback first, then the fail callback.
    const Case cases[] = {
        {"1", [] { Code("1"); }, {"success"}, true},
        {"0", [] { Code("0"); }, {"fail"}, true},
        {"x", [] { Code("x"); }, {}, false},
        {"status 505", [] { VideoStatus(AdParams::AD_SHOW_FAILED); }, {"show failed", "fail"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        // Sent messages pile up over the cases, so each pass compares with its own starting count.
        const std::size_t sent = Sent().size();
        Request();
        EXPECT_EQ(Sent().size(), sent + 1);
        EXPECT_EQ(Sent().back(), "5 ");
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        VideoStatus(AdParams::AD_SHOW_SUCCESS);
        EXPECT_EQ(engine::Time::timeScale(), 0.f); // a status other than 505 changes nothing
        // Cleared again because the shown status may have noted its own label; only what the
        // answer causes is compared below.
        seen.clear();
        c.answer();
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_EQ(ZelSDKManager::LatestVideo()->ended, c.ended);
    }
}

TEST_F(VideoTest, AfterTheFirstAnswerLaterCodesOnlyRestoreTheTimeScale) {
    Request();
    Code("1");
    // Zero is set by hand so that the restore by the late answers can be seen; the first code had
    // already brought the scale back.
    engine::Time::SetTimeScale(0.f);
    engine::LogCapture log;
    Code("1");
    Code("0");
    VideoStatus(AdParams::AD_SHOW_FAILED);
    // The late 505 still runs the show-failed callback, but adds no "fail", because the video had
    // ended with a success.
    EXPECT_EQ(seen, (std::vector<std::string>{"success", "show failed"}));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_FALSE(Sdk().VideoShowFailed()); // nothing pending
}

TEST_F(VideoTest, TheFacadeEndsAPendingVideoThatFailedToShow) {
    Request();
    EXPECT_TRUE(Sdk().VideoShowFailed());
    EXPECT_EQ(seen, std::vector<std::string>{"fail"});
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    // A pending video ended through the facade is recorded with the fail code "0". The fail
    // callback runs, while the request's show-failed callback does not.
    EXPECT_EQ(ZelSDKManager::LatestVideo()->endedAs, "0");
}

TEST_F(VideoTest, WithoutAvailabilityShowFailedToastThenFail) {
    std::string error;
    // The Java side now answers that no video is available, so the request fails inside the call
    // and nothing is sent.
    ASSERT_TRUE(Peer().SetGetter("getVideoFlag", "false", error));
    // Each lambda looks for the toast at the moment it runs, which pins the order: show-failed
    // callback, then toast, then fail callback.
    Sdk().ShowReward(
        Note("success"), [&] { seen.push_back(ToastMgr::Current() ? "fail after " + *ToastMgr::Current() : "fail"); }, {},
        [&] { seen.push_back(ToastMgr::Current() ? "show failed after a toast" : "show failed"); });
    EXPECT_EQ(seen, (std::vector<std::string>{"show failed", "fail after 暂时没有广告！"}));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(Sent().empty());
    // A late code for it grants nothing.
    engine::LogCapture log;
    Code("1");
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(VideoTest, AHiddenVideoNeverTouchesTheTimeScale) {
    // One half is neither the paused 0 nor the restored 1, so a hidden video that paused or
    // restored the scale would show up.
    engine::Time::SetTimeScale(0.5f);
    Sdk().ShowHidenVideo(Note("success"), Note("fail"));
    EXPECT_EQ(Sent().back(), "32 ");
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    Code("1");
    // The second code grants nothing, so the once-only rule holds for hidden videos as well.
    Code("1");
    EXPECT_EQ(seen, std::vector<std::string>{"success"});
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
}

// ---- frames ----

TEST_F(FacadeTest, BackAndHomeSendExitRequestsOnAndroidOnly) {
    Sdk();
    engine::Engine::Tick(0.02f);
    engine::Input::QueueKeyDown(engine::Key::Back);
    engine::Input::QueueKeyDown(engine::Key::Home);
    // Both keys are queued before one tick, and each sends its own exit request, so the two are
    // not merged into one.
    engine::Engine::Tick(0.02f);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"8 ", "8 "}));

    // The platform is switched while the facade is alive, so the check has to be made when a key
    // is handled and not once at start. The count stays at 2.
    engine::Device::SetPlatform(engine::RuntimePlatform::Editor);
    engine::Engine::Tick(0.02f);
    engine::Input::QueueKeyDown(engine::Key::Back);
    engine::Engine::Tick(0.02f);
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(FacadeTest, TheFacadeIsKeptAndQuitsWhenDestroyed) {
    ZelSDKManager& sdk = Sdk();
    EXPECT_EQ(&Sdk(), &sdk);
    EXPECT_EQ(sdk.gameObject().name(), "ZelSDKManager");
    EXPECT_NE(engine::GameObject::Find("ZelReceive"), nullptr);
    EXPECT_FALSE(engine::Device::QuitRequested());
    engine::Object::Destroy(&sdk.gameObject());
    // The quit is looked for after a frame has passed, not directly after Destroy.
    engine::Engine::Tick(0.02f);
    EXPECT_TRUE(engine::Device::QuitRequested());
}

} // namespace
