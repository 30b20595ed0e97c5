// The real start of a game through the host: from "Launch" through "LoadingScene" and the opening
// cinematic to the main scene, for a new player on a large and a small device, a later launch, and
// a broken "save" preference.
#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs within one test share the "player" data folder, which is how a preference stored by one run
// reaches the next. Clock and seed are fixed, so the script and the extra options are what set the
// runs apart.
class LaunchFlowScript : public gametest::GameFixture {
  protected:
    int Run(const std::string& file, std::vector<std::string> extra, std::ostringstream& out) {
        const auto run = gametest::RunScript({.script = file,
                                              .data = TempDir() / "player",
                                              .clock = "2026-03-01T12:00:00",
                                              .scene = "",
                                              .tutorial = "",
                                              .seed = "3",
                                              .extra = std::move(extra)});
        // Output is appended, so a stream passed to two runs would hold both logs; the tests give
        // each run its own.
        out << run.out;
        return run.status;
    }
    static std::string Sample(const std::string& name) { return gametest::SampleScript(name); }
    // Stores the value by running a two-line script that sets the preference and quits, so it must
    // be called before the run under test. The value goes between quotes unescaped and therefore
    // must contain no double quote. A failed ASSERT here leaves only this helper; the calling test
    // carries on.
    void SetSavePreference(const std::string& value) {
        const std::filesystem::path file = TempDir() / "seed.nibu";
        gametest::WriteBytes(file, "set pref.save \"" + value + "\"\nquit\n");
        std::ostringstream out;
        ASSERT_EQ(Run(file.string(), {}, out), host::Host::kExitOk) << out.str();
    }
    static void ExpectPassed(const std::string& out) {
        // The comma and space pin the zero: "12 passed, 10 failed" does not match, because ", 10
        // failed" never contains ", 0 failed".
        EXPECT_NE(out.find(" passed, 0 failed\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
    }
};

TEST_F(LaunchFlowScript, ANewPlayerOnALargeDeviceSkipsIntoThePreloadedMainScene) {
    std::ostringstream out;
    EXPECT_EQ(Run(Sample("launch-new.nibu"), {"--lang", "ChineseTraditional", "--memory", "4096"}, out), host::Host::kExitOk)
        << out.str();
    ExpectPassed(out.str());
    const std::string log = out.str();
    // EXPECT inside the loop reports every missing line by its text instead of stopping at the
    // first.
    for (const char* line : {"[warning] TUTORIAL START", "[warning] TUTORIAL_2", "[warning] TUTORIAL_4",
                             "[event] scene LoadingScene -> OpeningCinematic", "[event] scene OpeningCinematic -> NibuTrails"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(LaunchFlowScript, ANewPlayerOnATwoThousandMegabyteDeviceComesBackToTheLoadingScene) {
    std::ostringstream out;
    EXPECT_EQ(Run(Sample("launch-small.nibu"), {"--memory", "2000"}, out), host::Host::kExitOk) << out.str();
    ExpectPassed(out.str());
    EXPECT_NE(out.str().find("[event] scene OpeningCinematic -> LoadingScene"), std::string::npos);
}

TEST_F(LaunchFlowScript, ALaterLaunchWaitsForATapAtNinetyPercent) {
    // Without this earlier run the data folder would hold no save preference from this test, and
    // the launch would not count as a later one.
    SetSavePreference("{}");
    std::ostringstream out;
    EXPECT_EQ(Run(Sample("launch-again.nibu"), {}, out), host::Host::kExitOk) << out.str();
    EXPECT_NE(out.str().find(" passed, 0 failed\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("OpeningCinematic"), std::string::npos) << "no cinematic for a saved game";
}

TEST_F(LaunchFlowScript, ABrokenSavePreferenceStillGetsAPictureAndALanguage) {
    SetSavePreference("{broken");
    std::ostringstream out;
    EXPECT_EQ(Run(Sample("launch-broken-save.nibu"), {"--lang", "French"}, out), host::Host::kExitOk) << out.str();
    // ExpectPassed is not used here, since it would also reject a log containing an "[error]"
    // line; this test asks only for the script's pass count and the message about the save.
    EXPECT_NE(out.str().find(" passed, 0 failed\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("is not a save record"), std::string::npos) << out.str();
}

} // namespace
