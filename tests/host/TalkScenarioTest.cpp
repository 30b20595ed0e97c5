// A tap on a visitor, end to end, through the host on the sample content (tests/data/scripts/
// talk.nibu, then talk-again.nibu on the same data folder, as a second start of the program):
// the reveal, the continue tap, a yes with its friendship and end events, the delayed save, and on
// the second start the kept friendship and grant, a no, a conversation without answers, bad input
// and a rewarded video answered both ways; then, on a fresh data folder, talk-bad.nibu: a visitor
// with nothing to play.

#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"
#include "support/TextLines.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace host {
namespace {

class TalkScenario : public gametest::GameFixture {
  protected:
    std::string RunScript(const std::string& name, const std::string& clock, int& status, const std::string& data = "data-talk") {
        const auto run = gametest::RunScript({.script = gametest::SampleScript(name),
                                              .data = TempDir() / data,
                                              .clock = clock,
                                              .channel = "Android",
                                              .seed = "5"});
        status = run.status;
        EXPECT_EQ(run.err, "");
        return run.out;
    }

    static std::vector<std::string> Events(const std::string& printed, std::string_view kind) {
        std::vector<std::string> out;
        for (const std::string& line : enginetest::Lines(printed))
            if (line.starts_with("[event] " + std::string(kind))) out.push_back(line);
        return out;
    }
};

TEST_F(TalkScenario, ATapOnAVisitorIsPlayedAnsweredAndKept) {
    int status = -1;
    const std::string first = RunScript("talk.nibu", "2026-03-01T10:00:00", status);
    ASSERT_EQ(status, Host::kExitOk) << first;
    EXPECT_TRUE(first.ends_with(" passed, 0 failed\n")) << first;
    // Zaru's greeting ends in the tutorial garden, whose own guide (also Zaru) starts its talk there.
    EXPECT_EQ(Events(first, "talk "),
              (std::vector<std::string>{"[event] talk Zaru conversation 0", "[event] talk Zaru conversation 0"}));
    EXPECT_EQ(Events(first, "answer "), std::vector<std::string>{"[event] answer Zaru yes"});
    EXPECT_EQ(Events(first, "friendship "), std::vector<std::string>{"[event] friendship Zaru 0 -> 3"});
    ASSERT_TRUE(std::filesystem::exists(TempDir() / "data-talk" / "savedGames.gd"));

    const std::string second = RunScript("talk-again.nibu", "2026-03-01T10:05:00", status);
    ASSERT_EQ(status, Host::kExitOk) << second;
    EXPECT_TRUE(second.ends_with(" passed, 0 failed\n")) << second;
    const std::vector<std::string> answers = Events(second, "answer ");
    EXPECT_EQ(answers,
              (std::vector<std::string>{"[event] answer Zaru no", "[event] answer Zuvi yes-but-no", "[event] answer Zuvi yes"}));
    // A conversation opened by index credits the character the last choice found (Kimbo, tapped
    // last): the finished video's yes adds 3 there.
    EXPECT_EQ(Events(second, "friendship "),
              (std::vector<std::string>{"[event] friendship Kimbo 0 -> 2", "[event] friendship Kimbo 2 -> 5"}));
    // Each bad input is one error naming the object.
    EXPECT_NE(second.find("[error] Dialogue 'World/Zaru' conversation 7: line"), std::string::npos);
    EXPECT_NE(second.find("[error] Dialogue 'Kyudo/Kimbo': conversation index 42"), std::string::npos);
}

TEST_F(TalkScenario, AVisitorWithNothingToPlayClosesThePageAndTapsWorkAfter) {
    int status = -1;
    const std::string out = RunScript("talk-bad.nibu", "2026-03-01T10:00:00", status, "data-talk-bad");
    ASSERT_EQ(status, Host::kExitOk) << out;
    EXPECT_TRUE(out.ends_with(" passed, 0 failed\n")) << out;
    std::vector<std::string> errors;
    for (const std::string& line : enginetest::Lines(out))
        if (line.starts_with("[error] ")) errors.push_back(line);
    ASSERT_EQ(errors.size(), 1u) << out;
    EXPECT_TRUE(errors[0].starts_with("[error] Dialogue 'World/Zaru': no conversation passes the checks")) << errors[0];
    EXPECT_NE(errors[0].find("the page is closed"), std::string::npos) << errors[0];
    // Nothing played the first time; the tap after the close plays the first meeting.
    EXPECT_EQ(Events(out, "talk "), std::vector<std::string>{"[event] talk Zaru conversation 0"});
    EXPECT_TRUE(Events(out, "friendship ").empty());
}

} // namespace
} // namespace host
