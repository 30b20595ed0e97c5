// Fertiliser through the host on the sample main scene, on the Android channel: the panel's
// layouts, the advert's answers, the two fertilise activities and the bait button.

#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class FertiliserScript : public gametest::GameFixture {};

TEST_F(FertiliserScript, TheSampleScriptPasses) {
    const auto run = gametest::RunScript({.script = gametest::SampleScript("fertiliser.nibu"),
                                          .data = TempDir() / "player",
                                          .clock = "2026-03-01T12:00:00",
                                          .channel = "Android"});
    EXPECT_EQ(run.status, host::Host::kExitOk) << run.out << run.err;
    EXPECT_NE(run.out.find(" passed, 0 failed\n"), std::string::npos) << run.out;
}

} // namespace
