// The home crop through the host on the sample main scene: the crop script, and a harvest whose
// carrots and restarted crop outlast a quit.

#include "host/Host.h"
#include "support/GameFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

class CropScript : public gametest::GameFixture {
  protected:
    int Run(const std::string& file, const std::string& clock, std::ostringstream& out) {
        std::ostringstream err;
        return host::Main({"run", file, "--scene", "NibuTrails", "--tutorial", "done", "--channel", "Android", "--tz", "UTC",
                           "--seed", "7", "--data", (TempDir() / "player").string(), "--clock", clock},
                          out, err);
    }
    std::string Script(const std::string& name, const std::string& text) {
        const std::filesystem::path file = TempDir() / name;
        gametest::WriteBytes(file, text);
        return file.string();
    }
};

TEST_F(CropScript, TheSampleScriptPasses) {
    std::ostringstream out;
    EXPECT_EQ(Run(std::string(NIBU_TEST_DATA_DIR) + "/scripts/crop.nibu", "2026-03-01T06:00:00", out), host::Host::kExitOk)
        << out.str();
    EXPECT_NE(out.str().find(" passed, 0 failed\n"), std::string::npos) << out.str();
}

TEST_F(CropScript, AQuitAfterTheHarvestKeepsItsCarrotsAndTheRestartedCrop) {
    std::ostringstream first, second;
    ASSERT_EQ(Run(Script("harvest.nibu", "wait 1.5s\n"
                                         "set save.tutorialProgress 5\n"
                                         "set save.carrots 0\n"
                                         "expect screen contains \"crop collider: on\"\n"
                                         "tap Garden\n"
                                         "frames 2\n"
                                         "expect screen contains \"crop: 0 min grown, growing\"\n"
                                         "quit\n"),
                  "2026-03-01T06:00:00", first),
              host::Host::kExitOk)
        << first.str();
    ASSERT_EQ(Run(Script("again.nibu", "wait 1s\n"
                                       "expect save.carrots == 50\n"
                                       "expect screen contains \"crop: 29 min grown, growing\"\n"
                                       "expect screen contains \"crop collider: off\"\n"),
                  "2026-03-01T06:30:00", second),
              host::Host::kExitOk)
        << second.str();
    EXPECT_NE(second.str().find(" passed, 0 failed\n"), std::string::npos) << second.str();
}

} // namespace
