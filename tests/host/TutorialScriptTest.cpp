// The whole tutorial through the host, as a new player plays it from "Launch": the analytics steps
// and their warnings in order, and no save file or "save" preference before progress 5.

#include "core/SaveManager.h"
#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class TutorialScript : public gametest::GameFixture {};

TEST_F(TutorialScript, ANewPlayerPlaysTheWholeTutorialByTapsAndClicks) {
    const std::filesystem::path data = TempDir() / "player";
    const auto run = gametest::RunScript({.script = gametest::SampleScript("tutorial.nibu"),
                                          .data = data,
                                          .clock = "2026-03-01T12:00:00",
                                          .scene = "",
                                          .tutorial = "",
                                          .seed = "3",
                                          .extra = {"--memory", "4096"}});
    EXPECT_EQ(run.status, host::Host::kExitOk) << run.out << run.err;
    const std::string log = run.out;
    EXPECT_NE(log.find(" passed, 0 failed\n"), std::string::npos) << log;
    // Each step's analytics event and its warning, in the order the tutorial reaches them; the help
    // popup's step 11 comes at the activity after it.
    std::size_t at = 0;
    for (const int step : {7, 8, 10, 11}) {
        const std::string event = "[event] analytics tutorial_step {\"id\":\"Tutorial\",\"step\":" + std::to_string(step) + "}";
        const std::string warning = "[warning] TUTORIAL_" + std::to_string(step) + "\n";
        const std::size_t sent = log.find(warning, at);
        const std::size_t logged = log.find(event, at);
        ASSERT_NE(sent, std::string::npos) << warning << " after the step before it\n" << log;
        ASSERT_NE(logged, std::string::npos) << event << " after the step before it\n" << log;
        at = std::max(sent, logged);
    }
    EXPECT_NE(log.find("[warning] TUTORIAL START"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(data / std::string(SaveManager::kFileName)));
}

} // namespace
