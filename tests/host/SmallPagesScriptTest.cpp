// The small pages script (tests/data/scripts/smallpages.nibu) on the sample main scene: the
// settings page and its popups by their buttons, the info popup's fades, the help popup's press and
// the exit popup.

#include "host/Host.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

class SmallPagesScript : public gametest::GameFixture {};

TEST_F(SmallPagesScript, RunsToTheEndOnTheSampleContent) {
    std::ostringstream out, err;
    const std::string file = std::string(NIBU_TEST_DATA_DIR) + "/scripts/smallpages.nibu";
    const int status = host::Main({"run", file, "--scene", "NibuTrails", "--tutorial", "done", "--data",
                                   (TempDir() / "data").string(), "--clock", "2026-03-01T12:00:00", "--tz", "UTC", "--seed", "1"},
                                  out, err);
    EXPECT_EQ(status, host::Host::kExitOk) << out.str() << err.str();
    const std::string printed = out.str();
    EXPECT_NE(printed.find(" passed, 0 failed\n"), std::string::npos) << printed;
    // The listing page opens on the store host of the project settings.
    EXPECT_NE(printed.find("https://store.example/store/apps/details?id=com.vornbeak.nibu"), std::string::npos) << printed;
    // The help popup reports its tutorial step before the prize follows it.
    const std::size_t step = printed.find("TUTORIAL_11");
    EXPECT_NE(step, std::string::npos) << printed;
    EXPECT_EQ(printed.find("[error]"), std::string::npos) << printed;
}

} // namespace
