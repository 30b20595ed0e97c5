// The parts of `screen` and the event log that subsystems contribute: sections print after the
// host's own in the order they were added, an empty section is left out, each host gets fresh
// event watches, and the game's sleep-time section and roll lines follow what is shown (active in
// the hierarchy) on a scene with no game manager.

#include "host/Host.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "support/HostScriptFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProject = R"({"scenes": ["Yard"], "tags": ["MainCamera"], "layers": {"8": "World"}})";
// Two sleep-time objects, one of them away from the start, under a parent that is itself hidden
// later: then both read as away.
constexpr const char* kYard = R"({"objects": [
  {"name": "World", "children": [
    {"name": "Visitor", "components": [{"type": "CubicleSleepTime"}]},
    {"name": "Cat", "active": false, "components": [{"type": "CubicleSleepTime", "fields": {"percentage": 50}}]}
  ]}
]})";

class ScreenEvents : public ScriptFixture {
  protected:
    void SetUp() override {
        MakeFolder(3);
        Write("content/project.json", kProject);
        Write("content/scenes/Yard.json", kYard);
    }
    void TearDown() override {
        Host::UnregisterScreenSection("burrow");
        Host::UnregisterScreenSection("quiet");
        Host::UnregisterScreenSection("den");
        Host::UnregisterEventSource("ticks");
        ScriptFixture::TearDown();
    }
};

TEST_F(ScreenEvents, SleepTimesAreListedAsShownInTheHierarchyAndEachChangeIsLogged) {
    const int status = Run(R"nibu(screen
set object World/Cat active true
set object World/Visitor active false
frames 1
set object World active false
frames 1
screen
)nibu");
    EXPECT_EQ(status, Host::kExitOk) << out_;
    // The first look reports what it finds; no game manager, so no game lines.
    EXPECT_TRUE(out_.starts_with("[event] roll World/Visitor: shown\n[event] roll World/Cat: away\n")) << out_;
    EXPECT_FALSE(Printed("[event] activity")) << out_;
    EXPECT_FALSE(Printed("\ngame:\n")) << out_;
    EXPECT_TRUE(Printed("pages:\n  (none)\nsleep times:\n  World/Visitor: shown\n  World/Cat: away\n")) << out_;
    // A change is noted by the command that made it, once.
    EXPECT_TRUE(Printed("[event] roll World/Cat: shown\n[event] roll World/Visitor: away\n")) << out_;
    EXPECT_EQ(out_.find("[event] roll World/Cat: shown"), out_.rfind("[event] roll World/Cat: shown")) << out_;
    // Hiding the parent sends what is under it away: one line for the cat, none for the visitor.
    EXPECT_TRUE(Printed("sleep times:\n  World/Visitor: away\n  World/Cat: away\n")) << out_;
    const std::size_t lastCatAway = out_.rfind("[event] roll World/Cat: away");
    EXPECT_GT(lastCatAway, out_.find("[event] roll World/Cat: shown")) << "the cat goes away with its parent\n" << out_;
    EXPECT_EQ(out_.find("[event] roll World/Visitor: shown"), out_.rfind("[event] roll World/Visitor: shown")) << out_;
}

TEST_F(ScreenEvents, PluggedSectionsPrintInOrderAfterTheHostsOwnAndEmptyOnesAreLeftOut) {
    std::string burrow = "  rooms: 3\n";
    Host::RegisterScreenSection("burrow", [&burrow] { return burrow; });
    Host::RegisterScreenSection("quiet", [] { return std::string(); });
    Host::RegisterScreenSection("den", [] { return std::string("  foxes: 0\n"); });
    EXPECT_EQ(Run("screen\n"), Host::kExitOk) << out_;
    const std::size_t pages = out_.find("pages:\n");
    const std::size_t first = out_.find("burrow:\n  rooms: 3\n");
    ASSERT_NE(first, std::string::npos) << out_;
    EXPECT_LT(pages, first) << out_;
    EXPECT_LT(first, out_.find("den:\n  foxes: 0\n")) << out_;
    EXPECT_FALSE(Printed("quiet:")) << out_;

    // Replacing keeps the place; an answer that changes shows up at the next screen.
    Host::RegisterScreenSection("burrow", [&burrow] { return "  rooms: " + std::to_string(burrow.size()) + "\n"; });
    burrow = "four";
    EXPECT_EQ(Run("expect screen contains \"rooms: 4\"\n"), Host::kExitOk) << out_;
    Host::UnregisterScreenSection("burrow");
    EXPECT_EQ(Run("expect screen contains burrow\n"), Host::kExitFailed) << out_;
}

TEST_F(ScreenEvents, EveryHostGetsFreshWatchesAskedAfterEachFrameAndCommand) {
    int made = 0;
    Host::RegisterEventSource("ticks", [&made] {
        ++made;
        return EventWatch([calls = 0](std::vector<std::string>& lines) mutable {
            if (++calls <= 3) lines.push_back("look " + std::to_string(calls));
        });
    });
    // The start, then `frames 1` (one frame, then the command itself), then nothing more to say.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(Run("frames 1\nframes 1\n"), Host::kExitOk) << out_;
        EXPECT_TRUE(Printed("[event] look 1\n")) << out_;
        EXPECT_TRUE(Printed("[event] look 2\n[event] look 3\n")) << out_;
        EXPECT_FALSE(Printed("look 4")) << out_;
    }
    EXPECT_EQ(made, 2);
}

TEST_F(ScreenEvents, AWatchIsAskedAfterEveryFrameOfACommand) {
    std::vector<long long> frames;
    Host::RegisterEventSource("ticks", [&frames] {
        return EventWatch([&frames](std::vector<std::string>&) { frames.push_back(engine::Time::frameCount()); });
    });
    EXPECT_EQ(Run("frames 3\n"), Host::kExitOk) << out_;
    // The start, each of the three frames, then the command's own look.
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[2], frames[1] + 1);
    EXPECT_EQ(frames[3], frames[2] + 1);
    EXPECT_EQ(frames[4], frames[3]);
}

} // namespace
} // namespace host
