// The music script on the sample main scene: a walk through the village whose track switches the
// event log records with the old track's sample and where the new one started, and a move between
// two spots of the same track that switches nothing.

#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

class MusicScript : public gametest::GameFixture {};

TEST_F(MusicScript, TracksSwitchAtTheOldTracksSampleOrPastItsDeadZone) {
    const auto run = gametest::RunScript({.script = gametest::SampleScript("music.nibu"),
                                          .data = TempDir() / "player",
                                          .clock = "2026-03-01T12:00:00",
                                          .tutorial = ""});
    const std::string printed = run.out;
    ASSERT_EQ(run.status, host::Host::kExitOk) << printed << run.err;
    EXPECT_NE(printed.find(" passed, 0 failed\n"), std::string::npos) << printed;

    // Every switch, in order: the station's Village is no switch at all.
    std::vector<std::string> switches;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("[event] music ", 0) == 0) switches.push_back(line.substr(8));
    EXPECT_EQ(switches, (std::vector<std::string>{
                            "music none -> Village at sample 0 (old at 0)",
                            "music Village -> VillageLake at sample 484365 (old at 484365)",
                            "music VillageLake -> VillageTown at sample 947415 (old at 947415), old held 0.51666665 s",
                            "music VillageTown -> VillageLake at sample 1432515 (old at 1344315)",
                        }));
}

} // namespace
