// The grants through the host on the sample main scene: the grants script, and a harvest whose
// pickups are still flying when the player quits.

#include "host/Host.h"
#include "support/GameFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

class GrantsScript : public gametest::GameFixture {
  protected:
    int Run(const std::string& file, std::ostringstream& out) {
        std::ostringstream err;
        return host::Main({"run", file, "--scene", "NibuTrails", "--tutorial", "done", "--tz", "UTC", "--seed", "7", "--data",
                           (TempDir() / "player").string(), "--clock", "2026-12-27T08:30:00"},
                          out, err);
    }
    std::string Script(const std::string& name, const std::string& text) {
        const std::filesystem::path file = TempDir() / name;
        gametest::WriteBytes(file, text);
        return file.string();
    }
};

TEST_F(GrantsScript, TheSampleScriptPasses) {
    std::ostringstream out;
    EXPECT_EQ(Run(std::string(NIBU_TEST_DATA_DIR) + "/scripts/grants.nibu", out), host::Host::kExitOk) << out.str();
    EXPECT_NE(out.str().find(" passed, 0 failed\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("[event] daily prize offered (day 0)"), std::string::npos) << out.str();
}

TEST_F(GrantsScript, AQuitWhileTheHarvestFliesKeepsItsCarrots) {
    std::ostringstream first, second;
    ASSERT_EQ(Run(Script("harvest.nibu", "wait 1.5s\n"
                                         "set save.tutorialProgress 5\n"
                                         "set save.carrots 0\n"
                                         "set component World/Garden CarrotFarm forceReady true\n"
                                         "tap Garden\n"
                                         "frames 5\n"
                                         "expect screen contains \"pickups in flight: 50 paying 50\"\n"
                                         "quit\n"),
                  first),
              host::Host::kExitOk)
        << first.str();
    ASSERT_EQ(Run(Script("again.nibu", "wait 3s\n"
                                       "expect save.carrots == 50\n"
                                       "expect save.tutorialProgress == 5\n"),
                  second),
              host::Host::kExitOk)
        << second.str();
}

} // namespace
