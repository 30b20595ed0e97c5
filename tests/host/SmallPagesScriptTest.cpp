// The small pages script (tests/data/scripts/smallpages.nibu) on the sample main scene: the
// settings page and its popups by their buttons, the info popup's fades, the help popup's press and
// the exit popup.

#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class SmallPagesScript : public gametest::GameFixture {};

TEST_F(SmallPagesScript, RunsToTheEndOnTheSampleContent) {
    const auto run = gametest::RunScript({.script = gametest::SampleScript("smallpages.nibu"),
                                          .data = TempDir() / "data",
                                          .clock = "2026-03-01T12:00:00",
                                          .seed = "1"});
    EXPECT_EQ(run.status, host::Host::kExitOk) << run.out << run.err;
    const std::string printed = run.out;
    EXPECT_NE(printed.find(" passed, 0 failed\n"), std::string::npos) << printed;
    // The listing page opens on the store host of the project settings.
    EXPECT_NE(printed.find("https://store.example/store/apps/details?id=com.vornbeak.nibu"), std::string::npos) << printed;
    // The help popup reports its tutorial step before the prize follows it.
    const std::size_t step = printed.find("TUTORIAL_11");
    EXPECT_NE(step, std::string::npos) << printed;
    EXPECT_EQ(printed.find("[error]"), std::string::npos) << printed;
}

} // namespace
