// The grants through the host on the sample main scene: the grants script, and a harvest whose
// pickups are still flying when the player quits.

#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Runs scripts through the host at a fixed clock on one player folder, so what one run saves is
// what the next run loads. Script writes a script made up in the test to the temp directory, and
// Run plays it and returns the status and the printed text. A test that needs a restart in the
// middle simply calls Run twice.
class GrantsScript : public gametest::GameFixture {
  protected:
    gametest::ScriptResult Run(const std::string& file) {
        return gametest::RunScript({.script = file, .data = TempDir() / "player", .clock = "2026-12-27T08:30:00"});
    }
    std::string Script(const std::string& name, const std::string& text) { return gametest::WriteScript(TempDir() / name, text); }
};

TEST_F(GrantsScript, TheSampleScriptPasses) {
    const auto run = Run(gametest::SampleScript("grants.nibu"));
    EXPECT_EQ(run.status, host::Host::kExitOk) << run.out;
    EXPECT_NE(run.out.find(" passed, 0 failed\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[event] daily prize offered (day 0)"), std::string::npos) << run.out;
}

// Carrots start at 0 and 50 pickups paying 50 are still in flight at the quit, so the 50 found by
// the second run can only come from that harvest.
TEST_F(GrantsScript, AQuitWhileTheHarvestFliesKeepsItsCarrots) {
    const auto first = Run(Script("harvest.nibu", "wait 1.5s\n"
                                                  "set save.tutorialProgress 5\n"
                                                  "set save.carrots 0\n"
                                                  "set component World/Garden CarrotFarm forceReady true\n"
                                                  "tap Garden\n"
                                                  "frames 5\n"
                                                  "expect screen contains \"pickups in flight: 50 paying 50\"\n"
                                                  "quit\n"));
    // An assertion, since the second run means nothing unless the first one got as far as its
    // quit.
    ASSERT_EQ(first.status, host::Host::kExitOk) << first.out;
    const auto second = Run(Script("again.nibu", "wait 3s\n"
                                                 "expect save.carrots == 50\n"
                                                 "expect save.tutorialProgress == 5\n"));
    ASSERT_EQ(second.status, host::Host::kExitOk) << second.out;
}

} // namespace
