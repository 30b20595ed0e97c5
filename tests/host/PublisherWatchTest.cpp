// The publisher's event-log lines: analytics events (and their analytics.log lines) and answered
// rewarded videos, each watch showing only what came after it was made.

#include "host/ScreenPublisher.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "services/publisher/AdManagerChinese.h"
#include "services/publisher/Analytics.h"
#include "support/GameFixture.h"
#include "support/SdkAnswers.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class PublisherWatch : public gametest::GameFixture {
  protected:
    static std::vector<std::string> Look(host::EventWatch& watch) {
        std::vector<std::string> lines;
        watch(lines);
        return lines;
    }
    std::vector<std::string> LogLines() const {
        std::ifstream in(DataDir() / "analytics.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(PublisherWatch, AnalyticsEventsAreLoggedOnceEachAndAppendedAsJsonLines) {
    analytics::TutorialStep(3, "Before"); // before the watch: not shown by it
    host::EventWatch watch = host::AnalyticsWatch();
    EXPECT_TRUE(Look(watch).empty());

    analytics::TutorialStep(9, "Tutorial");
    analytics::ItemAcquired("soft", "store", 45, "Zurid Izuded", 455);
    EXPECT_EQ(Look(watch),
              (std::vector<std::string>{
                  "analytics tutorial_step {\"id\":\"Tutorial\",\"step\":9}",
                  "analytics item_acquired "
                  "{\"amount\":45,\"balance\":455,\"context\":\"store\",\"currency\":\"soft\",\"item\":\"Zurid Izuded\"}"}));
    EXPECT_TRUE(Look(watch).empty());

    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "{\"event\":\"tutorial_step\",\"params\":{\"id\":\"Before\",\"step\":3}}",
                              "{\"event\":\"tutorial_step\",\"params\":{\"id\":\"Tutorial\",\"step\":9}}",
                              "{\"event\":\"item_acquired\",\"params\":{\"amount\":45,\"balance\":455,\"context\":\"store\","
                              "\"currency\":\"soft\",\"item\":\"Zurid Izuded\"}}"}));
}

TEST_F(PublisherWatch, AnUnwritableLogCostsAWarningAndTheEventIsStillShown) {
    // A folder where the log file would be: the file cannot be opened.
    const auto blocked = TempDir() / "blocked";
    std::filesystem::create_directories(blocked / "analytics.log");
    engine::Device::SetPersistentDataPath(blocked.string());
    host::EventWatch watch = host::AnalyticsWatch();
    engine::LogCapture log;
    analytics::Send("odd \"name\"", {{"text", std::string("a \"quoted\"\nline")}});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "analytics: could not append event 'odd \"name\"' to "));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "blocked"));
    EXPECT_EQ(Look(watch), (std::vector<std::string>{"analytics odd \"name\" {\"text\":\"a \\\"quoted\\\"\\nline\"}"}));
}

TEST_F(PublisherWatch, EachAnsweredVideoIsOneLineNamingItsRequest) {
    // In the editor the front answers Finished inside the request, so each request is one line at once.
    engine::Device::SetPlatform(engine::RuntimePlatform::Editor);
    AdManagerChinese* ads = engine::GameObject::Create("AdManagerChinese").AddComponent<AdManagerChinese>();
    host::EventWatch watch = host::VideosWatch();
    std::vector<ShowResult> heard;
    const auto hear = [&heard](ShowResult result) { heard.push_back(result); };

    ads->ShowRewardedAds(hear);
    ads->ShowRewardedAds(hear);
    EXPECT_EQ(Look(watch), (std::vector<std::string>{"video ShowRewardedAds -> Finished", "video ShowRewardedAds -> Finished"}));
    EXPECT_EQ(heard, (std::vector<ShowResult>{ShowResult::Finished, ShowResult::Finished}));
    engine::Device::SetPlatform(engine::RuntimePlatform::Android);
}

// On Android a request waits for the SDK's code. A second request before the answer replaces the
// first one's handler, so the first is never answered; a code after the answer adds no line. The
// front answers only Finished or Failed: no Skipped line comes from it.
TEST_F(PublisherWatch, OnAndroidALaterRequestReplacesAnUnansweredOne) {
    gametest::UseAndroidSdk();
    AdManagerChinese* ads = engine::GameObject::Create("AdManagerChinese").AddComponent<AdManagerChinese>();
    host::EventWatch watch = host::VideosWatch();
    std::vector<std::string> heard;
    const auto hear = [&heard](const char* who) {
        return [&heard, who](ShowResult result) {
            heard.push_back(std::string(who) + (result == ShowResult::Finished ? " Finished" : " Failed"));
        };
    };

    ads->ShowRewardedAds(hear("first"));
    EXPECT_TRUE(Look(watch).empty()); // pending: nothing answered
    ads->ShowRewardedAds(hear("second"));
    ASSERT_TRUE(gametest::AnswerVideo(ShowResult::Finished));
    EXPECT_FALSE(gametest::AnswerVideo(ShowResult::Finished)); // nothing pending
    ads->ShowRewardedAds(hear("third"));
    ASSERT_TRUE(gametest::AnswerVideo(ShowResult::Failed));

    EXPECT_EQ(Look(watch), (std::vector<std::string>{"video ShowRewardedAds -> Finished", "video ShowRewardedAds -> Failed"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"second Finished", "third Failed"}));
    EXPECT_TRUE(Look(watch).empty());
    host::SdkPeer::Instance().Uninstall();
}

} // namespace
