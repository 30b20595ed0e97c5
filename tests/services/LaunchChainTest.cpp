// The launch chain and the advert front on the Android back end with the host's SDK peer: the
// login handler's set-up (once), the scene change 0.1 s after the SDK's login message with the role
// data sent, and the front's answers (no availability, gift-code lengths, the dialogue routine).

#include "SdkFixture.h"
#include "platform/Engine.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "services/maker/SplashSceneLoader.h"
#include "services/publisher/AdManagerChinese.h"
#include "services/publisher/FirstIn.h"
#include "services/publisher/NativeManager.h"
#include "services/publisher/ZelSDKCallback.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using sdktest::SdkFixture;
using ZelSDK::FirstIn;
using ZelSDK::ZelSDKManager;

class LaunchChainTest : public SdkFixture {
  protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // Only these two names can be loaded, and loading one just creates a root object. That
        // keeps the test on the launch chain's timing and away from real scene content.
        engine::SceneManager::SetSource(std::make_shared<engine::FunctionSceneSource>(
            std::vector<std::string>{"Launch", "LoadingScene"}, [](const std::string& name, engine::Scene&, std::string&) {
                engine::GameObject::Create(name + "Root");
                return true;
            }));
    }
    /// The launch scene's two components, as the scene makes them.
    FirstIn* LaunchScene() {
        // Both components are created and linked within one scope and before any frame runs, so
        // FirstIn has its loader by the first tick.
        engine::ConstructionScope scope;
        loader = engine::GameObject::Create("Loader").AddComponent<Vornbeak::SplashSceneLoader>();
        FirstIn* first = engine::GameObject::Create("FirstIn").AddComponent<FirstIn>();
        first->splashSceneLoader = engine::Ref<Vornbeak::SplashSceneLoader>(loader);
        return first;
    }
    // Enters through the text receiver that takes the SDK's JSON, so a test covers the parsing and
    // the routing to the login handlers too.
    static void Send(const std::string& text) { ZelSDK::ZelSDKCallback::InitCallback().recieveMessageFromAndroid(text); }
    static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }

    Vornbeak::SplashSceneLoader* loader = nullptr;
};

TEST_F(LaunchChainTest, TheSceneChangesExactlyATenthOfASecondAfterTheLoginMessage) {
    LaunchScene();
    engine::Engine::Tick(0.02f); // the loader's start: the login request
    EXPECT_EQ(Sent(), (std::vector<std::string>{"11 ", "1 "}));
    // Ten frames make 0.2 s, twice the delay under test. A wait counted from the start instead of
    // from the login message would have changed the scene by now.
    for (int i = 0; i < 10; ++i)
        engine::Engine::Tick(0.02f);
    EXPECT_FALSE(engine::SceneManager::IsSceneLoaded("LoadingScene")) << "no scene change before the login";

    engine::LogCapture log;
    Send(R"({"type":2,"msg":""})");
    EXPECT_TRUE(ZelSDKManager::IsLogin);
    EXPECT_TRUE(log.Contains("登录成功,进入游戏..."));
    // The login message adds one message to the two from the start: the role data, code 39, which
    // is sent before any further frame runs.
    ASSERT_EQ(Sent().size(), 3u);
    EXPECT_EQ(Peer().LastMessage()->code, 39);
    EXPECT_NE(Peer().LastMessage()->msg.find("\"serverID\":12345"), std::string::npos) << Peer().LastMessage()->msg;

    const float sent = engine::Time::time();
    float changedAt = -1.f;
    // Twelve frames of 0.01 s reach 0.12 s, just past the upper limit below. A slightly late
    // change thus fails on its time, while one that does not come at all leaves changedAt at -1
    // and fails the first check.
    for (int i = 0; i < 12 && changedAt < 0.f; ++i) {
        engine::Engine::Tick(0.01f);
        if (engine::SceneManager::IsSceneLoaded("LoadingScene")) changedAt = engine::Time::time();
    }
    ASSERT_GE(changedAt, 0.f) << "the loading scene never came";
    // The routine's wait ends in the frame that reaches 0.1 s; the load is done at the next frame's start.
    EXPECT_GE(changedAt - sent, 0.1f - 1e-4f);
    EXPECT_LE(changedAt - sent, 0.11f + 1e-4f);
}

TEST_F(LaunchChainTest, ASecondLoginHandlerDestroysItselfAndLeavesTheFirstOnesHandlers) {
    FirstIn* first = LaunchScene();
    engine::Engine::Tick(0.02f);
    // The copy is created after the first one has started, so it meets an `Instance` that is
    // already taken.
    auto* second = engine::GameObject::Create("FirstIn again").AddComponent<FirstIn>();
    (void)second;
    engine::Engine::Tick(0.02f);
    EXPECT_EQ(FirstIn::Instance.Get(), first);
    EXPECT_EQ(engine::GameObject::Find("FirstIn again"), nullptr);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"11 ", "1 "})) << "the copy asks for no second splash";

    engine::LogCapture log;
    Send(R"({"type":3,"msg":""})");
    Send(R"({"type":2,"msg":""})");
    // One failure message gives one error. A copy that had added its handlers would log a second,
    // and one that had cleared them on its way out would leave none.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "登录失败！"));
    EXPECT_TRUE(log.Contains("登录成功,进入游戏..."));
    EXPECT_EQ(Peer().LastMessage()->code, 39);
}

class AdvertFrontTest : public SdkFixture {
  protected:
    void SetUp() override {
        SdkFixture::SetUp();
        ads = engine::GameObject::Create("AdManagerChinese").AddComponent<AdManagerChinese>();
    }
    AdManagerChinese* ads = nullptr;
};

TEST_F(AdvertFrontTest, WithoutAvailabilityTheFeatureHearsFailedAtOnceAndTheFacadeIsNotAsked) {
    std::string error;
    ASSERT_TRUE(Peer().SetGetter("getVideoFlag", "false", error)) << error;
    std::vector<ShowResult> heard;
    engine::LogCapture log;
    ads->ShowRewardedAds([&heard](ShowResult r) { heard.push_back(r); });
    EXPECT_EQ(heard, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_TRUE(log.Contains("rewarded video load failed..."));
    // The prefix test includes the space after the code, so codes such as 15 or 50 are not
    // mistaken for the video request 5.
    for (const std::string& m : Sent())
        EXPECT_NE(m.rfind("5 ", 0), 0u) << "no video request: " << m;
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    // The refused request must not leave the front marked as running.
    EXPECT_FALSE(ads->AdIsRunning());
}

TEST_F(AdvertFrontTest, AGiftCodeIsEightUtf16Units) {
    struct Case {
        const char* code;
        bool sent;
    };
    // The length is counted neither in bytes nor in characters: eight Chinese characters take 24
    // bytes and pass, and six letters plus one surrogate pair are seven characters but 8 units and
    // pass too.
    const Case cases[] = {
        {"ABCDEFG", false},
        {"ABCDEFGH", true},
        {"ABCDEFGHI", false},
        {"", false},
        {"胡萝卜礼包兑换码", true},         // 8 characters of 3 UTF-8 bytes each
        {"胡萝卜礼包兑换", false},          // 7
        {"ABCDEF\xF0\x9F\xA5\x95", true},   // 6 + one character outside the BMP (two units)
        {"ABCDEFG\xF0\x9F\xA5\x95", false}, // 9 units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The peer is emptied for each code, so a null last message means that this code sent
        // nothing and not that an earlier one did.
        Peer().Reset();
        engine::LogCapture log;
        Zelvar::NativeManager::shareInstance().giftPackageRedemption(c.code);
        if (c.sent) {
            ASSERT_NE(Peer().LastMessage(), nullptr);
            EXPECT_EQ(Peer().LastMessage()->code, 6);
            EXPECT_NE(Peer().LastMessage()->msg.find(c.code), std::string::npos);
        } else {
            EXPECT_EQ(Peer().LastMessage(), nullptr);
            EXPECT_TRUE(log.Contains("giftPackageRedemption failed : code format error..."));
        }
    }
}

TEST_F(AdvertFrontTest, TheDialogueRoutineEndsWithTheSdkAnswerAfterOneEndOfFrameWait) {
    // The second pass reuses the same front, so the first answer must leave it ready for another
    // video.
    for (const char* code : {"1", "0"}) {
        SCOPED_TRACE(code);
        std::vector<bool> result;
        engine::LogCapture log;
        // The routine runs up to its first wait inside StartRoutine: the flag is set and the time
        // scale is 0 before any frame ticks.
        ads->StartRoutine(ads->ShowRewardedVideo([&result](bool earned) { result.push_back(earned); }));
        EXPECT_TRUE(ads->isRun);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
        engine::Engine::Tick(0.02f);
        engine::Engine::Tick(0.02f);
        EXPECT_TRUE(result.empty()) << "waits frames for the answer";
        // For code "1" the pieces join to {"type":7,"msg":"1"}.
        ZelSDK::ZelSDKCallback::InitCallback().recieveMessageFromAndroid(std::string(R"({"type":7,"msg":")") + code + "\"}");
        // The answer clears the flag at once, but the result callback runs only in the next frame.
        // Code that polls isRun can therefore see false before the result is known.
        EXPECT_FALSE(ads->isRun);
        engine::Engine::Tick(0.02f);
        // Comparing the whole list also proves that the callback ran exactly once.
        EXPECT_EQ(result, std::vector<bool>{std::string(code) == "1"});
        EXPECT_TRUE(log.Contains(std::string("视频回调： ") + (std::string(code) == "1" ? "True" : "False")));
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    }
}

} // namespace
