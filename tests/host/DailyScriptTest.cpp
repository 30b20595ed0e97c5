// The daily prize track through the host on the sample main scene: the daily script, and a claim
// that outlasts a quit, so a relaunch the same day offers nothing and the next morning offers day 2.

#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Runs daily prize scripts through the host and searches what they print. Runs in one test share
// the player folder, so each picks up the save of the run before it, and their clocks must move
// forward in the order the test calls them. Script writes a script's text to a file beside that
// folder and returns what Run takes as its file.
class DailyScript : public gametest::GameFixture {
  protected:
    gametest::ScriptResult Run(const std::string& file, const std::string& clock) {
        return gametest::RunScript({.script = file, .data = TempDir() / "player", .clock = clock, .tutorial = ""});
    }
    std::string Script(const std::string& name, const std::string& text) { return gametest::WriteScript(TempDir() / name, text); }
    static bool Has(const gametest::ScriptResult& run, const std::string& text) {
        return run.out.find(text) != std::string::npos;
    }
};

// The status and tally cover the script's own expectations. The event lines are checked here as
// well, so that each claim is seen to hand out its item and to move the track on by one day.
TEST_F(DailyScript, TheSampleScriptPasses) {
    const auto run = Run(gametest::SampleScript("daily.nibu"), "2026-03-01T06:00:00");
    EXPECT_EQ(run.status, host::Host::kExitOk) << run.out;
    EXPECT_TRUE(Has(run, " passed, 0 failed\n")) << run.out;
    EXPECT_TRUE(Has(run, "[event] item +1 Yellow Broken Cup")) << run.out;
    EXPECT_TRUE(Has(run, "[event] daily prize claimed (day 1), next day 2")) << run.out;
    EXPECT_TRUE(Has(run, "[event] item +1 Feather")) << run.out;
    EXPECT_TRUE(Has(run, "[event] daily prize claimed (day 2), next day 3")) << run.out;
    EXPECT_TRUE(Has(run, "stepTutorial 13")) << run.out;
}

TEST_F(DailyScript, AClaimOutlastsAQuitAndOnlyTheNextMorningOffersDayTwo) {
    // The clock jumps 90 minutes while the game is paused, from 06:00 to 07:30, and the day 1
    // track is expected after the resume. The claim follows a few seconds later.
    const auto first = Run(Script("claim.nibu", "wait 1.5s\n"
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
                           "2026-03-01T06:00:00");
    // Stops the test here on failure, since the later runs need the claim that this one saved.
    ASSERT_EQ(first.status, host::Host::kExitOk) << first.out;
    // Starts about twelve and a half hours after the claim, on the same date. The base time is
    // matched only as far as "07:3", so the seconds spent waiting and clicking do not matter.
    const auto sameDay = Run(Script("same-day.nibu", "wait 1.5s\n"
                                                     "expect save.dailyPrizeNum == 1\n"
                                                     "expect screen contains \"daily track: hidden\"\n"
                                                     "expect screen contains \"daily next: day 2, base 2026-03-01 07:3\"\n"
                                                     "quit\n"),
                             "2026-03-01T20:00:00");
    ASSERT_EQ(sameDay.status, host::Host::kExitOk) << sameDay.out;
    // The claim raises dailyPrizeNum from 1 to 2, which shows that the run in between neither lost
    // nor added a prize.
    const auto nextDay = Run(Script("next-day.nibu", "wait 1.5s\n"
                                                     "expect screen contains \"daily track: day 2\"\n"
                                                     "expect screen contains \"daily nodes: 1 owned, 2 next\"\n"
                                                     "click Canvas/DailyPopUp/Claim\n"
                                                     "wait 1.5s\n"
                                                     "expect save.dailyPrizeNum == 2\n"
                                                     "quit\n"),
                             "2026-03-02T09:00:00");
    ASSERT_EQ(nextDay.status, host::Host::kExitOk) << nextDay.out;
    // Feather is also the item the sample script gets with day 2, so the relaunched game hands out
    // the second prize and does not repeat the first.
    EXPECT_TRUE(Has(nextDay, "[event] item +1 Feather")) << nextDay.out;
}

} // namespace
