// The pages script (tests/data/scripts/pages.nibu) on the sample main scene: a page opened from
// the menu and closed by the back key, the exit popup, and the returns from the background.

#include "host/Host.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

class PagesScript : public gametest::GameFixture {};

TEST_F(PagesScript, RunsToTheEndOnTheSampleContent) {
    std::ostringstream out, err;
    const std::string file = std::string(NIBU_TEST_DATA_DIR) + "/scripts/pages.nibu";
    const int status = host::Main({"run", file, "--scene", "NibuTrails", "--tutorial", "done", "--data",
                                   (TempDir() / "data").string(), "--clock", "2026-03-01T10:00:00", "--tz", "UTC", "--seed", "1"},
                                  out, err);
    EXPECT_EQ(status, 0) << out.str() << err.str();
    const std::string printed = out.str();
    EXPECT_NE(printed.find("14 passed, 0 failed\n"), std::string::npos) << printed;
    // The event log notes the pages as they open and close, in order.
    const std::size_t opened = printed.find("[event] page Canvas/DiaryPage opened");
    const std::size_t closed = printed.find("[event] page Canvas/DiaryPage closed");
    const std::size_t exit = printed.find("[event] page Canvas/ExitPopup opened");
    ASSERT_NE(opened, std::string::npos);
    EXPECT_LT(opened, closed);
    EXPECT_LT(closed, exit);
    EXPECT_EQ(printed.find("[error]"), std::string::npos) << printed;
}

} // namespace
