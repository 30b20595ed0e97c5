// The whole tutorial through the host, as a new player plays it from "Launch": the analytics steps
// and their warnings in order, and no save file or "save" preference before progress 5.

#include "core/SaveManager.h"
#include "host/Host.h"
#include "support/GameFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

class TutorialScript : public gametest::GameFixture {};

TEST_F(TutorialScript, ANewPlayerPlaysTheWholeTutorialByTapsAndClicks) {
    const std::filesystem::path data = TempDir() / "player";
    std::ostringstream out, err;
    const int code = host::Main({"run", std::string(NIBU_TEST_DATA_DIR) + "/scripts/tutorial.nibu", "--tz", "UTC", "--seed", "3",
                                 "--data", data.string(), "--clock", "2026-03-01T12:00:00", "--memory", "4096"},
                                out, err);
    EXPECT_EQ(code, host::Host::kExitOk) << out.str() << err.str();
    const std::string log = out.str();
    EXPECT_NE(log.find(" passed, 0 failed\n"), std::string::npos) << log;
    std::size_t at = 0;
    for (const char* line :
         {"[warning] TUTORIAL START", "[warning] TUTORIAL_7", "[warning] TUTORIAL_8", "[warning] TUTORIAL_10"}) {
        const std::size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " in order";
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(log.find("TUTORIAL_4\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(data / std::string(SaveManager::kFileName)));
}

} // namespace
