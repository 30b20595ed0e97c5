// The widget scene through the host: the widgets script (repeat timeline, flicks, the empty book),
// and the drag and hold verbs' refusals, which name the widget and why.

#include "host/Host.h"
#include "support/GameFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

class WidgetsScript : public gametest::GameFixture {
  protected:
    int Run(const std::string& file, std::ostringstream& out) {
        std::ostringstream err;
        const int code = host::Main({"run", file, "--scene", "Widgets", "--tz", "UTC", "--seed", "7", "--data",
                                     (TempDir() / "player").string(), "--clock", "2026-03-01T12:00:00"},
                                    out, err);
        out << err.str();
        return code;
    }
    std::string Script(const std::string& name, const std::string& text) {
        const std::filesystem::path file = TempDir() / name;
        gametest::WriteBytes(file, text);
        return file.string();
    }
};

TEST_F(WidgetsScript, TheSampleScriptPasses) {
    std::ostringstream out;
    EXPECT_EQ(Run(std::string(NIBU_TEST_DATA_DIR) + "/scripts/widgets.nibu", out), host::Host::kExitOk) << out.str();
    EXPECT_NE(out.str().find(" passed, 0 failed\n"), std::string::npos) << out.str();
}

TEST_F(WidgetsScript, DragAndHoldOnAWidgetNameWhatStandsInTheWay) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::ostringstream out;
        EXPECT_NE(Run(Script("refused.nibu", std::string("frames 1\n") + c.line + "\nframes 70\n"), out), host::Host::kExitOk);
        EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
    }
}

} // namespace
