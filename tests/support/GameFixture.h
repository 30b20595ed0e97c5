#pragma once
// The set-up every game test shares: process statics reset before and after each test (engine,
// device, clock, generator, GUID replay), a fresh folder of the test's own that is removed after
// it, the device's data folder inside it with the preferences read from there, an optional manual
// clock (and zone), and an optional content folder (the sample content, or one the test writes).
//
// The preparation runs in the constructor, so a derived SetUp that does not call this one's still
// starts from it; the clean-up runs in TearDown, while the derived fixture's members still live,
// and again from the destructor when a derived TearDown skipped it.

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Guid.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace gametest {

/// The content folder set after every reset.
enum class Content {
    None,   ///< none: the game finds no resources
    Sample, ///< the sample content of the repository (NIBU_CONTENT_DIR)
    Own,    ///< ContentDir(), which the test fills (WriteContent)
};

/// What a fixture asks of the shared set-up; the defaults give a quiet log, the system clock, a data
/// folder of the test's own and no content.
struct GameSetup {
    std::optional<engine::DateTime> clock; ///< a manual clock at this local wall time; none keeps the system clock
    std::string timeZone;                  ///< as Clock::SetTimeZone, set before the clock; empty: the process's own
    bool dataFolder = true;                ///< the device's data folder at DataDir(); false leaves the device's default
    Content content = Content::None;
    bool quietLog = true; ///< no log echo on stderr during the test
};

/// A local wall time, for GameSetup::clock.
inline engine::DateTime LocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return engine::DateTime(year, month, day, hour, minute, second, engine::DateTimeKind::Local);
}

/// The sample content and the tests' own data (scripts, broken content) of the source tree.
inline std::filesystem::path SampleContentDir() {
    return NIBU_CONTENT_DIR;
}
inline std::filesystem::path TestDataDir() {
    return NIBU_TEST_DATA_DIR;
}

/// A file's bytes ("" when it cannot be read).
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
/// Replaces the file with these bytes (the folder must exist).
inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}
/// The names of a folder's entries, sorted.
inline std::vector<std::string> EntryNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class GameFixture : public ::testing::Test {
  protected:
    explicit GameFixture(GameSetup setup = {}) : setup_(std::move(setup)) {
        if (setup_.quietLog) engine::Log::SetEcho(false);
        temp_ = FolderForThisTest();
        RemoveFolder(temp_);
        std::filesystem::create_directories(temp_);
        Restore();
    }
    ~GameFixture() override { CleanUp(); }

    void TearDown() override { CleanUp(); }

    /// The test's own folder: empty at the start (but for DataDir() and ContentDir() when asked
    /// for), removed after the test.
    const std::filesystem::path& TempDir() const { return temp_; }
    /// The device's data folder when the setup asks for one (preferences, save file).
    std::filesystem::path DataDir() const { return temp_ / "data"; }
    /// The content folder of Content::Own.
    std::filesystem::path ContentDir() const { return temp_ / "content"; }

    /// Every process static back to its start, then the device, clock and content set up again
    /// over the same folders: what a fresh process on this device would find.
    void Restore() {
        ResetStatics();
        if (!setup_.timeZone.empty()) {
            EXPECT_TRUE(engine::Clock::SetTimeZone(setup_.timeZone)) << setup_.timeZone;
        }
        if (setup_.clock) engine::Clock::SetManual(*setup_.clock);
        if (setup_.dataFolder) {
            std::filesystem::create_directories(DataDir());
            engine::Device::SetPersistentDataPath(DataDir().string());
            engine::Prefs::Reload();
        }
        switch (setup_.content) {
        case Content::None:
            break;
        case Content::Sample:
            engine::Resources::SetContentDir(SampleContentDir());
            break;
        case Content::Own:
            std::filesystem::create_directories(ContentDir());
            engine::Resources::SetContentDir(ContentDir());
            break;
        }
    }

    /// Writes a file of ContentDir() (folders made as needed).
    void WriteContent(const std::string& relative, std::string_view text) const {
        const std::filesystem::path file = ContentDir() / relative;
        std::string error;
        EXPECT_TRUE(engine::AtomicFile::Write(file.string(), text, &error)) << file << ": " << error;
    }

  private:
    static void ResetStatics() {
        engine::Engine::Reset();
        engine::Clock::ResetForTests();
        engine::Random::ResetForTests();
        engine::Guid::SetReplaySeed(std::nullopt);
        engine::Device::ResetAll();
    }

    /// "nibu-Suite.Test-pid" in the system's temporary folder; parameterised names lose their '/'.
    static std::filesystem::path FolderForThisTest() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "nibu-";
        if (test) name += std::string(test->test_suite_name()) + "." + test->name() + "-";
        name += std::to_string(::getpid());
        std::replace(name.begin(), name.end(), '/', '_');
        return std::filesystem::temp_directory_path() / name;
    }

    /// Removes the folder even where a test took away the owner's permissions.
    static void RemoveFolder(const std::filesystem::path& dir) {
        namespace fs = std::filesystem;
        std::error_code ec, walk;
        if (!fs::exists(fs::symlink_status(dir, ec))) return;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        // Each folder is opened up before the walk goes into it.
        for (auto it = fs::recursive_directory_iterator(dir, walk); !walk && it != fs::recursive_directory_iterator();
             it.increment(walk))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    void CleanUp() {
        if (cleanedUp_) return;
        cleanedUp_ = true;
        // The engine goes first: objects destroyed now may still write to the data folder.
        ResetStatics();
        RemoveFolder(temp_);
        if (setup_.quietLog) engine::Log::SetEcho(true);
    }

    GameSetup setup_;
    std::filesystem::path temp_;
    bool cleanedUp_ = false;
};

} // namespace gametest
