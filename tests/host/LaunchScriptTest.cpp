// The launch chain and the SDK's messages through the host on the sample content, from the launch
// scene: a new player's first and second start (NoAd), the Android channel's login and videos, and
// hostile messages (tests/data/scripts/launch-*.nibu, sdk-hostile.nibu).

#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Fixture that runs a script through gametest::RunScript and keeps the player's data in one folder
// under the test's TempDir. Two Run calls in one test share that folder, so the second starts from
// whatever the first left there.
class LaunchScript : public gametest::GameFixture {
  protected:
    // Overwrites out with the run's printed text and returns the exit status. The seed stays
    // fixed, so runs differ only by script, extra arguments, clock and stored data.
    int Run(const std::string& file, std::vector<std::string> extra, const std::string& clock, std::string& out) {
        const auto run = gametest::RunScript({.script = file,
                                              .data = TempDir() / "player",
                                              .clock = clock,
                                              .scene = "",
                                              .tutorial = "",
                                              .seed = "3",
                                              .extra = std::move(extra)});
        out = run.Printed();
        return run.status;
    }
    static std::string Script(const char* name) { return gametest::SampleScript(name); }
    // Counts matches that do not overlap, because the search resumes part.size() characters after
    // each hit: "aa" is found twice in "aaaa". The part must not be empty, or the search would
    // resume at the same place for ever.
    static std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++n;
        return n;
    }
};

TEST_F(LaunchScript, ANewPlayerLogsInMovesOnAndGetsTheStarterItemOnce) {
    std::string first, second;
    ASSERT_EQ(Run(Script("launch-noad.nibu"), {}, "2026-03-01T12:00:00", first), host::Host::kExitOk) << first;
    // The number before " passed" is left open, so checks can be added to the script without
    // touching this test.
    EXPECT_TRUE(first.ends_with(" passed, 0 failed\n")) << first;
    // The login's logs, in order, before the script's first line.
    const std::size_t login = first.find("[info] 登录\n");
    const std::size_t success = first.find("[info] 登录成功,进入游戏...\n");
    const std::size_t role = first.find("[info] 提交游戏中角色数据：{\"dataType\":2,");
    // The newline in the search for the login line keeps it from matching the longer 登录成功 line.
    ASSERT_NE(login, std::string::npos) << first;
    EXPECT_LT(login, success);
    EXPECT_LT(success, role);
    EXPECT_NE(first.find("[event] video ShowRewardedAds -> Finished"), std::string::npos);
    EXPECT_EQ(Count(first, "[error]"), 0u) << first;

    // Half an hour later on the same player folder, so this is the returning player's start.
    ASSERT_EQ(Run(Script("launch-noad-again.nibu"), {}, "2026-03-01T12:30:00", second), host::Host::kExitOk) << second;
    EXPECT_TRUE(second.ends_with(" passed, 0 failed\n")) << second;
}

TEST_F(LaunchScript, OnAndroidTheLaunchWaitsForTheLoginAndVideosForTheirCodes) {
    std::string out;
    ASSERT_EQ(Run(Script("launch-android.nibu"), {"--channel", "Android"}, "2026-03-01T12:00:00", out), host::Host::kExitOk)
        << out;
    EXPECT_TRUE(out.ends_with(" passed, 0 failed\n")) << out;
    EXPECT_NE(out.find("[event] video ShowRewardedAds -> Failed"), std::string::npos);
    EXPECT_NE(out.find("[event] video ShowRewardedAds -> Finished"), std::string::npos);
    EXPECT_NE(out.find("[event] sdk sent 8 \"\""), std::string::npos);
}

TEST_F(LaunchScript, HostileMessagesCostOneLineEachAndGrantNothing) {
    std::string out;
    ASSERT_EQ(Run(Script("sdk-hostile.nibu"), {"--channel", "Android"}, "2026-03-01T12:00:00", out), host::Host::kExitOk) << out;
    EXPECT_TRUE(out.ends_with(" passed, 0 failed\n")) << out;
    EXPECT_EQ(Count(out, "[error] ZelSDKCallback: message dropped: "), 11u) << out;
    // Together with the count above, this shows that the 11 dropped messages are the only errors
    // logged.
    EXPECT_EQ(Count(out, "[error]"), 11u) << out;
    EXPECT_EQ(Count(out, "[warning] ZelSDKManager: pay answer 0 for order 'A1'"), 1u) << out;
    EXPECT_EQ(Count(out, "[warning] ZelSDKManager: video answer "), 2u) << out;
    // The counts are exact because a repeated message that was granted again would show here as 2.
    EXPECT_EQ(Count(out, "[event] order paid 636801 A1"), 1u) << out;
    EXPECT_EQ(Count(out, "[event] sdk sent 7 \"A1\""), 1u) << out;
    EXPECT_EQ(Count(out, "[event] video ShowRewardedAds -> "), 1u) << out;
}

TEST_F(LaunchScript, AMegabyteMessageIsDroppedShownCutShort) {
    const std::filesystem::path file = TempDir() / "huge.nibu";
    // The message is the 2^20 = 1048576 digits plus 17 characters before them and 2 after, which
    // gives the 1048595 bytes expected below and is about four times the limit of 262144.
    gametest::WriteBytes(file, "sdk send {\"type\":7,\"msg\":\"" + std::string(std::size_t{1} << 20, '1') +
                                   "\"}\nframes 1\nsdk init ok\nframes 1\nexpect sdk.login == false\n");
    std::string out;
    ASSERT_EQ(Run(file.string(), {"--channel", "Android"}, "2026-03-01T12:00:00", out), host::Host::kExitOk)
        << out.substr(0, 2000);
    EXPECT_EQ(Count(out, "[error] ZelSDKCallback: message dropped: the message is not JSON"), 1u) << out.substr(0, 2000);
    EXPECT_NE(out.find("is longer than the limit of 262144): {\"type\":7,\"msg\":\"111"), std::string::npos)
        << out.substr(0, 2000);
    EXPECT_NE(out.find("[info] 初始化成功，登录游戏"), std::string::npos) << "the next message works";
    EXPECT_NE(out.find("... (1048595 bytes)"), std::string::npos) << out.substr(0, 2000);
    // The bound lies far below the message's own length, so one full echo anywhere in the output
    // would break it.
    EXPECT_LT(out.size(), std::size_t{200000}) << "the text is not echoed whole";
}

} // namespace
