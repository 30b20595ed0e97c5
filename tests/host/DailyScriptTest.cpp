// The daily prize track through the host on the sample main scene: the daily script, and a claim
// that outlasts a quit, so a relaunch the same day offers nothing and the next morning offers day 2.

#include "host/Host.h"
#include "support/GameFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

class DailyScript : public gametest::GameFixture {
  protected:
    int Run(const std::string& file, const std::string& clock, std::ostringstream& out) {
        std::ostringstream err;
        return host::Main({"run", file, "--scene", "NibuTrails", "--tz", "UTC", "--seed", "7", "--data",
                           (TempDir() / "player").string(), "--clock", clock},
                          out, err);
    }
    std::string Script(const std::string& name, const std::string& text) {
        const std::filesystem::path file = TempDir() / name;
        gametest::WriteBytes(file, text);
        return file.string();
    }
    static bool Has(const std::ostringstream& out, const std::string& text) { return out.str().find(text) != std::string::npos; }
};

TEST_F(DailyScript, TheSampleScriptPasses) {
    std::ostringstream out;
    EXPECT_EQ(Run(std::string(NIBU_TEST_DATA_DIR) + "/scripts/daily.nibu", "2026-03-01T06:00:00", out), host::Host::kExitOk)
        << out.str();
    EXPECT_TRUE(Has(out, " passed, 0 failed\n")) << out.str();
    EXPECT_TRUE(Has(out, "[event] item +1 Yellow Broken Cup")) << out.str();
    EXPECT_TRUE(Has(out, "[event] daily prize claimed (day 1), next day 2")) << out.str();
    EXPECT_TRUE(Has(out, "[event] item +1 Feather")) << out.str();
    EXPECT_TRUE(Has(out, "[event] daily prize claimed (day 2), next day 3")) << out.str();
    EXPECT_TRUE(Has(out, "stepTutorial 13")) << out.str();
}

TEST_F(DailyScript, AClaimOutlastsAQuitAndOnlyTheNextMorningOffersDayTwo) {
    std::ostringstream first, sameDay, nextDay;
    ASSERT_EQ(Run(Script("claim.nibu", "wait 1.5s\n"
                                       "set save.tutorialProgress 5\n"
                                       "set save.helpViewed true\n"
                                       "pause\n"
                                       "clock +90m\n"
                                       "resume\n"
                                       "wait 1.5s\n"
                                       "expect screen contains \"daily track: day 1\"\n"
                                       "click Canvas/DailyPopUp/Claim\n"
                                       "wait 1.5s\n"
                                       "expect save.dailyPrizeNum == 1\n"
                                       "quit\n"),
                  "2026-03-01T06:00:00", first),
              host::Host::kExitOk)
        << first.str();
    ASSERT_EQ(Run(Script("same-day.nibu", "wait 1.5s\n"
                                          "expect save.dailyPrizeNum == 1\n"
                                          "expect screen contains \"daily track: hidden\"\n"
                                          "expect screen contains \"daily next: day 2, base 2026-03-01 07:3\"\n"
                                          "quit\n"),
                  "2026-03-01T20:00:00", sameDay),
              host::Host::kExitOk)
        << sameDay.str();
    ASSERT_EQ(Run(Script("next-day.nibu", "wait 1.5s\n"
                                          "expect screen contains \"daily track: day 2\"\n"
                                          "expect screen contains \"daily nodes: 1 owned, 2 next\"\n"
                                          "click Canvas/DailyPopUp/Claim\n"
                                          "wait 1.5s\n"
                                          "expect save.dailyPrizeNum == 2\n"
                                          "quit\n"),
                  "2026-03-02T09:00:00", nextDay),
              host::Host::kExitOk)
        << nextDay.str();
    EXPECT_TRUE(Has(nextDay, "[event] item +1 Feather")) << nextDay.str();
}

} // namespace
