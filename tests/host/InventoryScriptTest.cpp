// A returning game's inventory through the host on the sample main scene, three starts on one data
// folder: inventory.nibu fills the bag to three full pages and stores it; inventory-returning.nibu
// turns the bag menu and the inventory page through every page, reorders the bag by a long-press
// drag and stores while the food tab shows; inventory-load.nibu finds the order and every entry.

#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class InventoryScript : public gametest::GameFixture {
  protected:
    int Run(const std::string& script, const std::string& clock, std::string& printed) {
        const auto run = gametest::RunScript(
            {.script = gametest::SampleScript(script), .data = TempDir() / "data", .clock = clock, .seed = "1"});
        printed = run.Printed();
        return run.status;
    }
};

TEST_F(InventoryScript, AFullBagTurnsReordersAndOutlastsASaveUnderATab) {
    const char* scripts[] = {"inventory.nibu", "inventory-returning.nibu", "inventory-load.nibu"};
    const char* clocks[] = {"2026-03-01T12:00:00", "2026-03-01T13:00:00", "2026-03-01T14:00:00"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(scripts[i]);
        std::string printed;
        ASSERT_EQ(Run(scripts[i], clocks[i], printed), host::Host::kExitOk) << printed;
        EXPECT_NE(printed.find(" passed, 0 failed\n"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("[error]"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("no catalogue item"), std::string::npos) << printed;
    }
}

} // namespace
