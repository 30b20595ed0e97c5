// A simulated day on the sample content (tests/data/scripts/day.nibu), run twice with the same seed
// on fresh data folders through the whole program: both runs pass their expectations and print the
// same screens and the same event log, line for line, and the log shows the day happen.

#include "host/Host.h"
#include "platform/Engine.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"
#include "support/TextLines.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;

using enginetest::Lines;

std::vector<std::string> Starting(const std::vector<std::string>& lines, std::string_view prefix) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.starts_with(prefix)) out.push_back(line);
    return out;
}

/// "[event] activity 12 -> 40 NAME" gives 12 and 40; the first line, "[event] activity 37 NAME", 37 alone.
struct Change {
    std::optional<int> from;
    int to = -1;
};
Change ParseChange(const std::string& line) {
    std::istringstream in(line.substr(std::string_view("[event] activity ").size()));
    Change change;
    int first = -1;
    std::string arrow;
    in >> first;
    if (in >> arrow && arrow == "->") {
        change.from = first;
        in >> change.to;
    } else {
        change.to = first;
    }
    return change;
}

class DayRun : public gametest::GameFixture {
  protected:
    /// One run of the day on its own empty data folder; returns what the program printed.
    std::string RunDay(const std::string& dataName, int& status) {
        const auto run = gametest::RunScript({.script = gametest::SampleScript("day.nibu"),
                                              .data = root_ / dataName,
                                              .clock = "2026-03-01T06:00:00",
                                              .seed = "20260301"});
        status = run.status;
        EXPECT_EQ(run.err, "");
        return run.out;
    }

    const fs::path root_ = TempDir();
};

TEST_F(DayRun, TwoRunsWithTheSameSeedPrintTheSameDay) {
    int firstStatus = -1, secondStatus = -1;
    const std::string first = RunDay("first", firstStatus);
    const std::string second = RunDay("second", secondStatus);
    ASSERT_EQ(firstStatus, Host::kExitOk) << first;
    ASSERT_EQ(secondStatus, Host::kExitOk) << second;

    const std::vector<std::string> a = Lines(first);
    const std::vector<std::string> b = Lines(second);
    // The first line that differs, rather than two walls of text.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i], b[i]) << "line " << i + 1 << " differs";
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(first.ends_with(" passed, 0 failed\n")) << first;

    // The day happened: one screen per return, the activity changed at most once per return and
    // did change, day came and night came back, and the rolls both showed and sent objects away.
    EXPECT_EQ(Starting(a, "game:").size(), 16u);
    const std::vector<std::string> changes = Starting(a, "[event] activity ");
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front(), "[event] activity 37 Waking up");
    EXPECT_GE(changes.size(), 6u) << first;
    int sinceScreen = 0; // each return prints its events, then its screen
    for (const std::string& line : a) {
        if (line == "game:") sinceScreen = 0;
        if (line.starts_with("[event] activity ") && line.find(" -> ") != std::string::npos) {
            ++sinceScreen;
            EXPECT_LE(sinceScreen, 1) << "two changes in one return: " << line;
        }
    }
    for (std::size_t i = 1; i < changes.size(); ++i) {
        SCOPED_TRACE(changes[i]);
        const Change change = ParseChange(changes[i]);
        EXPECT_EQ(change.from, ParseChange(changes[i - 1]).to); // each starts where the last ended
        EXPECT_NE(change.from, change.to);
    }
    EXPECT_EQ(Starting(a, "[event] cycle "),
              (std::vector<std::string>{"[event] cycle Night", "[event] cycle Night -> Day", "[event] cycle Day -> Night"}));
    const std::vector<std::string> rolls = Starting(a, "[event] roll ");
    const auto count = [&](std::string_view end) {
        return std::count_if(rolls.begin(), rolls.end(), [&](const std::string& r) { return r.ends_with(end); });
    };
    EXPECT_GT(count(": shown"), 10) << first;
    EXPECT_GT(count(": away"), 10) << first;
    EXPECT_NE(std::find(rolls.begin(), rolls.end(), "[event] roll EventSquare/SundayMarket: shown"), rolls.end());
    EXPECT_NE(std::find(rolls.begin(), rolls.end(), "[event] roll EventSquare/SundayMarket: away"), rolls.end());
    EXPECT_TRUE(Starting(a, "[error]").empty()) << first;
}

} // namespace
} // namespace host
