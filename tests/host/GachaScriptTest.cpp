// The capsule machine through the host on the sample main scene: the gacha script, and a capsule
// opened in one run that the next run's save still holds and the book still shows by name.

#include "host/Host.h"
#include "support/GameFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

class GachaScript : public gametest::GameFixture {
  protected:
    int Run(const std::string& file, std::ostringstream& out) {
        std::ostringstream err;
        return host::Main({"run", file, "--scene", "NibuTrails", "--tutorial", "done", "--tz", "UTC", "--seed", "7", "--data",
                           (TempDir() / "player").string(), "--clock", "2026-03-01T12:00:00"},
                          out, err);
    }
    std::string Script(const std::string& name, const std::string& text) {
        const std::filesystem::path file = TempDir() / name;
        gametest::WriteBytes(file, text);
        return file.string();
    }
};

TEST_F(GachaScript, TheSampleScriptPasses) {
    std::ostringstream out;
    EXPECT_EQ(Run(std::string(NIBU_TEST_DATA_DIR) + "/scripts/gacha.nibu", out), host::Host::kExitOk) << out.str();
    const std::string text = out.str();
    EXPECT_NE(text.find(" passed, 0 failed\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[event] gacha draw 11 Lake Frog (NORMAL)"), std::string::npos) << text;
    EXPECT_NE(text.find("[event] gacha captured 11 Lake Frog"), std::string::npos) << text;
    EXPECT_NE(text.find("[info] RECT TOTAL: 3\n[info] RECT CURRENT: 1"), std::string::npos) << text;
}

TEST_F(GachaScript, AnOpenedCapsuleOutlivesASaveAndALoad) {
    std::ostringstream first, second;
    ASSERT_EQ(Run(std::string(NIBU_TEST_DATA_DIR) + "/scripts/gacha.nibu", first), host::Host::kExitOk) << first.str();
    ASSERT_EQ(Run(Script("again.nibu", "wait 1.5s\n"
                                       "expect save.gachaCollected == \"[11]\"\n"
                                       "call Canvas/GachaponManager GachaponManager Open\n"
                                       "frames 2\n"
                                       "click Canvas/GachaponManager/Next\n"
                                       "frames 2\n"
                                       "expect screen contains \"slot 11: Lake Frog\"\n"
                                       "expect screen contains \"slot 9: (silhouette)\"\n"),
                  second),
              host::Host::kExitOk)
        << second.str();
    EXPECT_NE(second.str().find(" passed, 0 failed\n"), std::string::npos) << second.str();
}

} // namespace
