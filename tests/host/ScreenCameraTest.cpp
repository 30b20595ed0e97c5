// The host's camera pieces on the sample main scene: the `drag` verb and the `--screen` option as
// they parse, the camera script a new player would try, and a wide screen whose view is wider
// than the home location.

#include "host/CommandLine.h"
#include "host/Host.h"
#include "host/Script.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;

// Checks parsing first by calling ParseLine and ParseCommandLine directly, then checks camera
// behaviour by running whole scripts. The parse test needs no scene and reuses one optional
// command and one error string, so each check must follow the call whose result it reads. The two
// CameraRun tests go through the fixture's Run, which returns the exit status and fills in the
// printed text; they judge a run by that status, its pass and fail summary and, for the fades, its
// [event] lines.
TEST(CameraVerbs, DragAndScreenParseOrSayWhatIsWrong) {
    std::optional<Command> c;
    std::string error;
    ASSERT_TRUE(ParseLine("drag 900 600 100.5 600", 1, c, error)) << error;
    ASSERT_TRUE(c);
    EXPECT_EQ(c->verb, Verb::Drag);
    EXPECT_EQ(c->x, 900.f);
    EXPECT_EQ(c->x2, 100.5f);
    EXPECT_EQ(c->y2, 600.f);
    // With no fifth number the drag takes kDragFrames frames; the next line shows an explicit 25
    // replacing that default.
    EXPECT_EQ(c->frames, kDragFrames);
    ASSERT_TRUE(ParseLine("drag 1 2 3 4 25", 1, c, error)) << error;
    EXPECT_EQ(c->frames, 25);

    struct Bad {
        const char* line;
        const char* says;
    };
    for (const Bad b : {Bad{"drag 1 2 3", "two screen points"}, Bad{"drag 1 2 3 x", "got 'x'"}, Bad{"drag 1 2 3 4 0", "got '0'"},
                        Bad{"drag 1 2 3 4 5 6", "two screen points"}}) {
        SCOPED_TRACE(b.line);
        EXPECT_FALSE(ParseLine(b.line, 1, c, error));
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
        EXPECT_NE(error.find("usage: drag X1 Y1 X2 Y2 [FRAMES]"), std::string::npos) << error;
    }

    Options options;
    ASSERT_TRUE(ParseCommandLine({"run", "x.nibu", "--screen", "1920x1080"}, options, error)) << error;
    EXPECT_EQ(options.screenWidth, 1920);
    EXPECT_EQ(options.screenHeight, 1080);
    // Each value breaks another part of WIDTHxHEIGHT. `0x100` has a zero width and is not read as
    // a hexadecimal number, and `20000x100` is well formed, so only an upper limit on the size can
    // reject it.
    for (const char* bad : {"1920", "1920x", "x1080", "0x100", "100x-5", "wide", "20000x100"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseCommandLine({"run", "x.nibu", "--screen", bad}, options, error));
        EXPECT_NE(error.find("--screen: expected a size in pixels like 1920x1080"), std::string::npos) << error;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

class CameraRun : public gametest::GameFixture {
  protected:
    int Run(const std::string& script, std::vector<std::string> extra, std::string& printed) {
        const auto run = gametest::RunScript(
            {.script = script, .data = TempDir() / "data", .clock = "2026-03-01T06:00:00", .extra = std::move(extra)});
        // Any text on the error stream fails the test here, even if the status is the one the
        // caller expects.
        EXPECT_EQ(run.err, "");
        printed = run.out;
        return run.status;
    }
};

TEST_F(CameraRun, TheCameraScriptStopsTheViewAtTheBordersAndNotesTheFades) {
    std::string printed;
    const int status = Run((gametest::TestDataDir() / "scripts" / "camera.nibu").string(), {}, printed);
    EXPECT_EQ(status, Host::kExitOk) << printed;
    // The number of passes is left open, so checks can be added to camera.nibu without touching
    // this test, while the comma before the 0 keeps `10 failed` from matching.
    EXPECT_NE(printed.find(" passed, 0 failed"), std::string::npos) << printed;
    EXPECT_NE(printed.find("[event] fade White -> FadeToBlack\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("[event] fade FadeToWhite -> White\n"), std::string::npos) << printed;
}

TEST_F(CameraRun, OnAWideScreenANarrowerFreeViewStaysCentredThroughADrag) {
    const fs::path script = TempDir() / "wide.nibu";
    // The drag pulls 1600 pixels to the left over 20 frames. The position is read 5, 15 and 45
    // frames after the drag command, so a view that slips late, or moves and then settles off
    // centre, is caught as well.
    gametest::WriteBytes(script, "wait 1.5s\n"
                                 "expect screen contains \"camera: x 0.00, mode Free, sub-location MushroomVillage_Home\"\n"
                                 "drag 1800 300 200 300 20\n"
                                 "frames 5\n"
                                 "expect object \"Main Camera\" position.x == 0\n"
                                 "frames 10\n"
                                 "expect object \"Main Camera\" position.x == 0\n"
                                 "frames 30\n"
                                 "expect object \"Main Camera\" position.x == 0\n");
    std::string printed;
    EXPECT_EQ(Run(script.string(), {"--screen", "1920x1080"}, printed), Host::kExitOk) << printed;
    // One screen check and three position checks make the 4; a changed script needs a changed
    // count.
    EXPECT_NE(printed.find("4 passed, 0 failed"), std::string::npos) << printed;
}

} // namespace
} // namespace host
