// The widget scene through the host: the widgets script (repeat timeline, flicks, the empty book),
// and the drag and hold verbs' refusals, which name the widget and why.

#include "host/Host.h"
#include "host/Script.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// Plays scripts against the widget scene through the host and checks the exit status and the
// printed text, then feeds single drag and hold lines straight to the parser. The fixture writes a
// script to its temporary folder when a test needs its own, runs it on the "player" data folder
// and hands back the status while the output goes to a stream. The parser test needs no scene, so
// it stands outside the fixture.
class WidgetsScript : public gametest::GameFixture {
  protected:
    int Run(const std::string& file, std::ostringstream& out) {
        const auto run = gametest::RunScript(
            {.script = file, .data = TempDir() / "player", .clock = "2026-03-01T12:00:00", .scene = "Widgets", .tutorial = ""});
        out << run.Printed();
        return run.status;
    }
    std::string Script(const std::string& name, const std::string& text) { return gametest::WriteScript(TempDir() / name, text); }
};

TEST_F(WidgetsScript, TheSampleScriptPasses) {
    std::ostringstream out;
    EXPECT_EQ(Run(std::string(NIBU_TEST_DATA_DIR) + "/scripts/widgets.nibu", out), host::Host::kExitOk) << out.str();
    EXPECT_NE(out.str().find(" passed, 0 failed\n"), std::string::npos) << out.str();
}

TEST_F(WidgetsScript, DragAndHoldOnAWidgetNameWhatStandsInTheWay) {
    // One script line and the text its refusal must print; the message is searched for, so
    // anything may stand around it.
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"hold Canvas/Nope 1s", "hold Canvas/Nope: no object 'Canvas/Nope' in the loaded scenes"},
        {"drag Canvas/Nope -90 0 3", "drag Canvas/Nope: no object 'Canvas/Nope' in the loaded scenes"},
        {"drag EventSystem 10 0", "drag EventSystem: it is not a UI widget (no RectTransform under a canvas)"},
        {"hold Canvas/Ticket 1s", "hold Canvas/Ticket: nothing at its centre takes the pointer"},
        {"hold Canvas/Backdrop 1s", "hold Canvas/Backdrop: 'Canvas/Backdrop' is covered by 'Canvas/LongPress'"},
        {"drag Canvas/Book/Content -90 0", "drag Canvas/Book/Content: its centre is off the screen, at (1890, 1460)"},
    };
    // Each case gets its own run, so one refusal cannot hide the next. The script file is written
    // anew under the same name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::ostringstream out;
        // A refusal must also fail the run, not just print. The 70 frames after the command
        // outlast a one-second hold, which is 60 frames.
        EXPECT_NE(Run(Script("refused.nibu", std::string("frames 1\n") + c.line + "\nframes 70\n"), out), host::Host::kExitOk);
        EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
    }
}

TEST(WidgetVerbs, DragAndHoldParseTheirPathPointAndDurationForms) {
    // The numbers count only when ok is true; in refused rows they are filler and just the error
    // is compared.
    struct Case {
        const char* line;
        bool ok;
        std::string target;
        float x, y, x2, y2;
        long long frames;
        const char* error; // part of the message when refused
    };
    // A widget drag leaves x and y at 0 and carries its offset in x2 and y2, while the form with
    // two points fills all four. Durations become frames at 60 a second, so 250ms gives 0.25 * 60
    // = 15. A drag without a count takes kDragFrames.
    const Case cases[] = {
        {"drag 10 20 30 40", true, "", 10.f, 20.f, 30.f, 40.f, host::kDragFrames, ""},
        {"drag Canvas/Book -90 0 3", true, "Canvas/Book", 0.f, 0.f, -90.f, 0.f, 3, ""},
        {"drag \"Canvas/Big Book\" 5 -5", true, "Canvas/Big Book", 0.f, 0.f, 5.f, -5.f, host::kDragFrames, ""},
        {"drag Canvas/Book left 0", false, "", 0, 0, 0, 0, 0, "expected a number, got 'left'"},
        {"drag Canvas/Book -90", false, "", 0, 0, 0, 0, 0, "expected a widget path, DX DY"},
        {"drag Canvas/Book -90 0 0", false, "", 0, 0, 0, 0, 0, "expected a frame count from 1 to 100000"},
        {"hold Canvas/NextRepeat 1s", true, "Canvas/NextRepeat", 0.f, 0.f, 0.f, 0.f, 60, ""},
        {"hold 540 960 250ms", true, "", 540.f, 960.f, 0.f, 0.f, 15, ""},
        {"hold Canvas/NextRepeat", false, "", 0, 0, 0, 0, 0, "expected a widget path or a screen point, then a duration"},
        {"hold 540 960", false, "", 0, 0, 0, 0, 0, "expected a positive duration"},
        {"hold 540 x 1s", false, "", 0, 0, 0, 0, 0, "expected a screen point of two numbers"},
        {"hold Canvas/NextRepeat 3h", false, "", 0, 0, 0, 0, 0, "longer than a hold may last"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::optional<host::Command> command;
        std::string error;
        ASSERT_EQ(host::ParseLine(c.line, 1, command, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        // Stops the test before the dereferences below if the parser reports success without a
        // command.
        ASSERT_TRUE(command);
        EXPECT_EQ(command->target, c.target);
        EXPECT_EQ(command->x, c.x);
        EXPECT_EQ(command->y, c.y);
        EXPECT_EQ(command->x2, c.x2);
        EXPECT_EQ(command->y2, c.y2);
        EXPECT_EQ(command->frames, c.frames);
    }
}

} // namespace
