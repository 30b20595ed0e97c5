// The capsule machine through the host on the sample main scene: the gacha script, and a capsule
// opened in one run that the next run's save still holds and the book still shows by name.

#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Runs scripts through the host with one fixed clock and one player folder under the test's temp
// directory. Each call to Run starts another host run on that same folder, so a later run in a
// test begins with the save an earlier one left. Script writes a script made up in the test into
// the temp directory and gives back what Run takes. The tests then judge a run by its exit status
// and by the text it printed.
class GachaScript : public gametest::GameFixture {
  protected:
    gametest::ScriptResult Run(const std::string& file) {
        return gametest::RunScript({.script = file, .data = TempDir() / "player", .clock = "2026-03-01T12:00:00"});
    }
    std::string Script(const std::string& name, const std::string& text) { return gametest::WriteScript(TempDir() / name, text); }
};

TEST_F(GachaScript, TheSampleScriptPasses) {
    const auto run = Run(gametest::SampleScript("gacha.nibu"));
    EXPECT_EQ(run.status, host::Host::kExitOk) << run.out;
    const std::string& text = run.out;
    EXPECT_NE(text.find(" passed, 0 failed\n"), std::string::npos) << text;
    // The draw and the capture must name the same capsule, number 11, because the next test looks
    // for exactly that number in the save.
    EXPECT_NE(text.find("[event] gacha draw 11 Lake Frog (NORMAL)"), std::string::npos) << text;
    EXPECT_NE(text.find("[event] gacha captured 11 Lake Frog"), std::string::npos) << text;
    EXPECT_NE(text.find("[info] RECT TOTAL: 3\n[info] RECT CURRENT: 1"), std::string::npos) << text;
}

TEST_F(GachaScript, AnOpenedCapsuleOutlivesASaveAndALoad) {
    const auto first = Run(gametest::SampleScript("gacha.nibu"));
    ASSERT_EQ(first.status, host::Host::kExitOk) << first.out;
    // Slot 11 was opened by the first run, so the book must name it, while slot 9 was not and
    // stays a silhouette. The wait and the frames give the scene time to start and the pages time
    // to open.
    const std::string again = Script("again.nibu", "wait 1.5s\n"
                                                   "expect save.gachaCollected == \"[11]\"\n"
                                                   "call Canvas/GachaponManager GachaponManager Open\n"
                                                   "frames 2\n"
                                                   "click Canvas/GachaponManager/Next\n"
                                                   "frames 2\n"
                                                   "expect screen contains \"slot 11: Lake Frog\"\n"
                                                   "expect screen contains \"slot 9: (silhouette)\"\n");
    const auto second = Run(again);
    ASSERT_EQ(second.status, host::Host::kExitOk) << second.out;
    EXPECT_NE(second.out.find(" passed, 0 failed\n"), std::string::npos) << second.out;
}

} // namespace
