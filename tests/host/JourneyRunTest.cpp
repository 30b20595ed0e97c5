// The world-icon scripts on the sample content (tests/data/scripts/journey.nibu, arrow.nibu), run
// through the whole program: each passes its expectations, and the log shows the trip or the tap.

#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <gtest/gtest.h>
#include <string>

namespace host {
namespace {

// Each test plays one sample script through the whole program, then searches the captured log for
// the lines that the script should have caused.
class IconScriptRun : public gametest::GameFixture {
  protected:
    // Hands back the run's output and puts the exit status in the reference argument. Error text
    // is checked with EXPECT, so a failure there still lets the caller examine the output.
    std::string Run(const std::string& name, int& status) {
        const auto run = gametest::RunScript(
            {.script = gametest::SampleScript(name), .data = TempDir() / "data-run", .clock = "2026-03-01T10:00:00"});
        status = run.status;
        EXPECT_EQ(run.err, "");
        return run.out;
    }
};

TEST_F(IconScriptRun, AJourneyBoardsArrivesStaysAndLeaves) {
    int status = -1;
    const std::string out = Run("journey.nibu", status);
    ASSERT_EQ(status, Host::kExitOk) << out;
    EXPECT_NE(out.find("[info] Travelling on blimp!"), std::string::npos);
    // Each search covers the whole log from its beginning, so these checks prove that an event was
    // logged, not where it stands among the others.
    EXPECT_NE(out.find("[event] location MushroomVillage -> Blimp"), std::string::npos);
    EXPECT_NE(out.find("[event] location Blimp -> Yukiyama"), std::string::npos);
    EXPECT_NE(out.find("[event] activity 173 -> 219"), std::string::npos) << "the leave followed its pre-leave activity";
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
}

TEST_F(IconScriptRun, AClickOnAnArrowFullyOnScreenTravels) {
    int status = -1;
    const std::string out = Run("arrow.nibu", status);
    ASSERT_EQ(status, Host::kExitOk) << out;
    const std::size_t tap = out.find("[info] 插屏计数：1");
    ASSERT_NE(tap, std::string::npos) << out;
    // Searching from the tap's position keeps a fade logged earlier, before the tap, from
    // satisfying the check.
    const std::size_t fade = out.find("[event] fade White -> FadeToBlack", tap);
    const std::size_t change = out.find("[event] activity 6 -> 7", tap);
    EXPECT_NE(fade, std::string::npos) << "the tap fades out";
    EXPECT_LT(fade, change) << "then the destination starts";
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
}

} // namespace
} // namespace host
