// The publisher's hooks through the host on the sample content (tests/data/scripts/hooks.nibu): the
// shop icon, the analytics event of a purchase (event log and analytics.log) and the answered video.

#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

class HooksScript : public gametest::GameFixture {};

TEST_F(HooksScript, TheSampleScriptPassesAndLogsAnalyticsAndVideos) {
    const auto data = TempDir() / "player";
    const auto run = gametest::RunScript({.script = gametest::SampleScript("hooks.nibu"),
                                          .data = data,
                                          .clock = "2026-03-01T06:00:00",
                                          .channel = "Android",
                                          .seed = "20260301"});
    const std::string& text = run.out;
    ASSERT_EQ(run.status, host::Host::kExitOk) << text << run.err;
    EXPECT_NE(text.find(" passed, 0 failed\n"), std::string::npos) << text;

    const std::string acquired = "[event] analytics item_acquired {\"amount\":";
    const char* const lines[] = {acquired.c_str(), "\"context\":\"store\",\"currency\":\"soft\",\"item\":\"Apple\"}",
                                 "[event] video ShowRewardedAds -> Finished"};
    std::size_t at = 0;
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const std::size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << text;
        at = found + 1;
    }
    EXPECT_NE(text.find("\"balance\":455,"), std::string::npos) << text;

    // One JSON line per event in the data folder.
    std::ifstream log(data / "analytics.log");
    ASSERT_TRUE(log) << "no analytics.log in " << data.string();
    std::string line, all;
    int count = 0;
    while (std::getline(log, line)) {
        ++count;
        all += line + "\n";
    }
    // The help popup of the first daily-prize test reports its tutorial step before the purchase.
    EXPECT_EQ(count, 2) << all;
    EXPECT_EQ(all.find("{\"event\":\"tutorial_step\",\"params\":{\"id\":\"Tutorial\",\"step\":11}}\n"), 0u) << all;
    EXPECT_NE(all.find("{\"event\":\"item_acquired\",\"params\":{\"amount\":"), std::string::npos) << all;
}

} // namespace
