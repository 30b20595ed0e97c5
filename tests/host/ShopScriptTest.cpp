// The shops through the host on the sample content (tests/data/scripts/shop.nibu): a bundle bought,
// the same stock 1 h 50 m later and a new deal at 2 h 10 m, seen in the script's expectations and in
// the log and event lines it prints.

#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class ShopScript : public gametest::GameFixture {};

TEST_F(ShopScript, TheSampleScriptPassesAndLogsEachDealAndLoad) {
    const auto run = gametest::RunScript({.script = gametest::SampleScript("shop.nibu"),
                                          .data = TempDir() / "player",
                                          .clock = "2026-03-01T06:00:00",
                                          .seed = "20260301"});
    const std::string& text = run.out;
    ASSERT_EQ(run.status, host::Host::kExitOk) << text << run.err;
    EXPECT_NE(text.find(" passed, 0 failed\n"), std::string::npos);
    // In order: the first deal, the purchase, the stock kept at 1 h 50 m, a new deal at 2 h 10 m.
    const char* const lines[] = {"[event] deal Market Stall: ",
                                 "[event] carrots 500 -> 455 (-45)",
                                 "[event] item +3 Apple",
                                 "[event] sold Market Stall stall 1: Apple",
                                 "[info] Shop time: 1\n[info] shop load",
                                 "[info] Shop time: 2\n[info] shop roll",
                                 "[event] deal Market Stall: ",
                                 "[error] ShopPopup.OpenDefault: inventory index 99 is outside the inventory"};
    std::size_t at = 0;
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const std::size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << text;
        at = found + 1;
    }
}

} // namespace
