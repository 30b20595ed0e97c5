// The shared game fixture's contract, checked on an instance made inside a plain test: what the
// device, clock, preferences and content read while it stands, what a restart keeps, and that its
// folder (even one a test made unwritable) and its settings are gone after TearDown.

#include "support/GameFixture.h"

#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

class Probe : public gametest::GameFixture {
  public:
    explicit Probe(gametest::GameSetup setup) : GameFixture(std::move(setup)) {}
    void TestBody() override {}
    using GameFixture::ContentDir;
    using GameFixture::DataDir;
    using GameFixture::Restore;
    using GameFixture::TearDown;
    using GameFixture::TempDir;
    using GameFixture::WriteContent;
};

bool Inside(const std::string& path, const fs::path& dir) {
    const std::string prefix = dir.string() + "/";
    return path.compare(0, prefix.size(), prefix) == 0;
}

TEST(GameFixture, SetsUpTheDeviceClockAndContentAndTakesThemAwayAfter) {
    const std::string startZone = engine::Clock::TimeZone();
    fs::path temp;
    {
        // Central European summer time needs no zone files: 10:00 there is 08:00 UTC.
        Probe probe({.clock = gametest::LocalTime(2026, 6, 15, 10, 0),
                     .timeZone = "CET-1CEST,M3.5.0,M10.5.0/3",
                     .content = gametest::Content::Own});
        temp = probe.TempDir();
        EXPECT_TRUE(fs::is_directory(temp));
        EXPECT_NE(temp.filename().string().find("GameFixture.SetsUpTheDeviceClockAndContentAndTakesThemAwayAfter"),
                  std::string::npos)
            << temp;
        EXPECT_EQ(engine::Device::PersistentDataPath(), probe.DataDir().string());
        EXPECT_TRUE(Inside(engine::Prefs::FilePath(), temp)) << engine::Prefs::FilePath();
        EXPECT_EQ(engine::Resources::ContentDir(), probe.ContentDir());
        EXPECT_TRUE(engine::Clock::IsManual());
        EXPECT_EQ(engine::Clock::Now(), gametest::LocalTime(2026, 6, 15, 10, 0));
        EXPECT_EQ(engine::Clock::UtcNow(), engine::DateTime(2026, 6, 15, 8, 0, 0, engine::DateTimeKind::Utc));

        // A restart keeps the folders but not what the test changed in memory.
        engine::Prefs::SetInt("unsaved", 1);
        engine::Clock::Advance(engine::TimeSpan::FromHours(3));
        engine::Device::SetBatteryLevel(0.25f);
        probe.WriteContent("resources/Data/Note.json", "{}");
        probe.Restore();
        EXPECT_FALSE(engine::Prefs::HasKey("unsaved"));
        EXPECT_EQ(engine::Clock::Now(), gametest::LocalTime(2026, 6, 15, 10, 0));
        EXPECT_EQ(engine::Device::BatteryLevel(), 1.0f);
        EXPECT_TRUE(fs::is_regular_file(probe.ContentDir() / "resources" / "Data" / "Note.json"));

        // A folder without the owner's permissions still goes.
        fs::create_directories(temp / "locked" / "inner");
        gametest::WriteBytes(temp / "locked" / "inner" / "file", "x");
        fs::permissions(temp / "locked", fs::perms::owner_read, fs::perm_options::replace);
        engine::Device::SetBatteryLevel(0.25f);
        probe.TearDown();
        EXPECT_FALSE(fs::exists(temp));
        EXPECT_FALSE(engine::Clock::IsManual());
        EXPECT_EQ(engine::Clock::TimeZone(), startZone);
        EXPECT_EQ(engine::Device::BatteryLevel(), 1.0f);
        EXPECT_TRUE(engine::Resources::ContentDir().empty());
    }
    EXPECT_FALSE(fs::exists(temp));
}

// Without a data folder the test's folder starts empty; a fixture whose TearDown did not run still
// cleans up when it goes.
TEST(GameFixture, WithoutADataFolderTheFolderStartsEmptyAndGoesWithTheFixture) {
    fs::path temp;
    {
        Probe probe({.dataFolder = false});
        temp = probe.TempDir();
        EXPECT_TRUE(gametest::EntryNames(temp).empty());
        EXPECT_FALSE(engine::Clock::IsManual());
        EXPECT_TRUE(engine::Resources::ContentDir().empty());
        engine::Clock::SetManual(gametest::LocalTime(2026, 1, 1));
    }
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_FALSE(engine::Clock::IsManual());
}

} // namespace
