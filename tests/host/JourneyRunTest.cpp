// The world-icon scripts on the sample content (tests/data/scripts/journey.nibu, arrow.nibu), run
// through the whole program: each passes its expectations, and the log shows the trip or the tap.

#include "host/Host.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace host {
namespace {

class IconScriptRun : public gametest::GameFixture {
  protected:
    std::string Run(const std::string& name, int& status) {
        std::ostringstream out, err;
        const std::string script = (gametest::TestDataDir() / "scripts" / name).string();
        status = Main({"run", script, "--scene", "NibuTrails", "--tutorial", "done", "--clock", "2026-03-01T10:00:00", "--tz",
                       "UTC", "--seed", "7", "--data", (TempDir() / "data-run").string()},
                      out, err);
        EXPECT_EQ(err.str(), "");
        return out.str();
    }
};

TEST_F(IconScriptRun, AJourneyBoardsArrivesStaysAndLeaves) {
    int status = -1;
    const std::string out = Run("journey.nibu", status);
    ASSERT_EQ(status, Host::kExitOk) << out;
    EXPECT_NE(out.find("[info] Travelling on blimp!"), std::string::npos);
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
    const std::size_t fade = out.find("[event] fade White -> FadeToBlack", tap);
    const std::size_t change = out.find("[event] activity 6 -> 7", tap);
    EXPECT_NE(fade, std::string::npos) << "the tap fades out";
    EXPECT_LT(fade, change) << "then the destination starts";
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
}

} // namespace
} // namespace host
