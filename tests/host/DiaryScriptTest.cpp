// The diary and the letters through the host on the sample main scene: the diary script and a load
// of its entry from the JSON copy alone, a save with a number outside the catalogue, and the letter
// script.

#include "core/SaveManager.h"
#include "host/Host.h"
#include "platform/Engine.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

class DiaryScript : public gametest::GameFixture {
  protected:
    int Run(const std::string& name, const std::string& clock) {
        const auto run = gametest::RunScript({.script = gametest::SampleScript(name), .data = Data(), .clock = clock});
        engine::Engine::Reset(); // the next run starts as a new process would
        out_ = run.Printed();
        return run.status;
    }
    fs::path Data() const { return TempDir() / "player"; }
    bool Passed() const { return out_.find(" passed, 0 failed\n") != std::string::npos; }

    std::string out_;
};

TEST_F(DiaryScript, ADayEntryUnlocksAt1859AndLoadsBackFromTheJsonCopy) {
    ASSERT_EQ(Run("diary.nibu", "2026-03-01T18:58:00"), host::Host::kExitOk) << out_;
    EXPECT_TRUE(Passed()) << out_;
    EXPECT_NE(out_.find("diary unlocked 4 \"在家做瑜伽\""), std::string::npos) << out_;
    const std::size_t popped = out_.find("diary popped up 4");
    ASSERT_NE(popped, std::string::npos) << out_;
    EXPECT_EQ(out_.find("diary popped up", popped + 1), std::string::npos) << "popped up once\n" << out_;
    EXPECT_EQ(out_.find("diary unlocked 7"), std::string::npos) << out_;

    ASSERT_TRUE(fs::remove(Data() / SaveManager::kFileName)) << "the save file was written";
    ASSERT_EQ(Run("diary-load.nibu", "2026-03-02T09:00:00"), host::Host::kExitOk) << out_;
    EXPECT_TRUE(Passed()) << out_;
}

TEST_F(DiaryScript, ASavedNumberOutsideTheCatalogueIsListedAroundAndLogged) {
    ASSERT_EQ(Run("diary-bad.nibu", "2026-03-01T12:00:00"), host::Host::kExitOk) << out_;
    EXPECT_TRUE(Passed()) << out_;
    EXPECT_NE(out_.find("saved diary 99 is outside the catalogue"), std::string::npos) << out_;
}

TEST_F(DiaryScript, AwayFromHomeALetterPaysDoubleAfterAFinishedVideo) {
    ASSERT_EQ(Run("mail.nibu", "2026-03-01T10:00:00"), host::Host::kExitOk) << out_;
    EXPECT_TRUE(Passed()) << out_;
    EXPECT_NE(out_.find("close refused: a letter is held"), std::string::npos) << out_;
    EXPECT_NE(out_.find("letter shown \""), std::string::npos) << out_;
}

} // namespace
