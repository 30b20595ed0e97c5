// The home crop through the host on the sample main scene: the crop script, and a harvest whose
// carrots and restarted crop outlast a quit.

#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Runs crop scripts through the host with one player folder per test, so a second run in the same
// test starts from what the first one saved. The clock argument is the time a run starts at, which
// lets a test skip half an hour between two runs.
class CropScript : public gametest::GameFixture {
  protected:
    gametest::ScriptResult Run(const std::string& file, const std::string& clock) {
        return gametest::RunScript({.script = file, .data = TempDir() / "player", .clock = clock, .channel = "Android"});
    }
};

TEST_F(CropScript, TheSampleScriptPasses) {
    const auto run = Run(gametest::SampleScript("crop.nibu"), "2026-03-01T06:00:00");
    EXPECT_EQ(run.status, host::Host::kExitOk) << run.out;
    // The number passed is left open, while the comma and space before the 0 keep "10 failed" from
    // matching.
    EXPECT_NE(run.out.find(" passed, 0 failed\n"), std::string::npos) << run.out;
}

TEST_F(CropScript, AQuitAfterTheHarvestKeepsItsCarrotsAndTheRestartedCrop) {
    // Carrots are set to 0 before the tap, so the 50 found by the second run come from the
    // harvest.
    const auto first =
        Run(gametest::WriteScript(TempDir() / "harvest.nibu", "wait 1.5s\n"
                                                              "set save.tutorialProgress 5\n"
                                                              "set save.carrots 0\n"
                                                              "expect screen contains \"crop collider: on\"\n"
                                                              "tap Garden\n"
                                                              "frames 2\n"
                                                              "expect screen contains \"crop: 0 min grown, growing\"\n"
                                                              "quit\n"),
            "2026-03-01T06:00:00");
    ASSERT_EQ(first.status, host::Host::kExitOk) << first.out;
    // The tap came about 1.5 s after 06:00 and this check comes 1 s after 06:30. That makes 29 min
    // 59.5 s of growth, shown as 29 whole minutes.
    const auto second =
        Run(gametest::WriteScript(TempDir() / "again.nibu", "wait 1s\n"
                                                            "expect save.carrots == 50\n"
                                                            "expect screen contains \"crop: 29 min grown, growing\"\n"
                                                            "expect screen contains \"crop collider: off\"\n"),
            "2026-03-01T06:30:00");
    ASSERT_EQ(second.status, host::Host::kExitOk) << second.out;
    EXPECT_NE(second.out.find(" passed, 0 failed\n"), std::string::npos) << second.out;
}

} // namespace
