// The pages script (tests/data/scripts/pages.nibu) on the sample main scene: a page opened from
// the menu and closed by the back key, the exit popup, and the returns from the background.

#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class PagesScript : public gametest::GameFixture {};

TEST_F(PagesScript, RunsToTheEndOnTheSampleContent) {
    const auto run = gametest::RunScript({.script = gametest::SampleScript("pages.nibu"),
                                          .data = TempDir() / "data",
                                          .clock = "2026-03-01T10:00:00",
                                          .seed = "1"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const std::string printed = run.out;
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
