/*
 * Checks device settings held behind static calls: their defaults, the setters that override them,
 * and the folder for saved data. The first test runs one set of default checks, changes the
 * settings, resets, and runs the same checks again. The second follows the choice of data folder
 * through environment variables, then tries a folder that cannot be created. Environment changes
 * go through a guard object, so its scope decides how long each one lasts.
 */
#include "platform/Device.h"

#include "platform/Log.h"
#include "support/GameFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::Device;
using engine::LogCapture;
using engine::LogLevel;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string before setenv runs, because the pointer from getenv may no longer
        // be valid once the variable changes.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do. The value
    // may be a temporary, since setenv copies it.
    const char* name_;
    // Empty means the variable was not set at all, which the destructor restores by unsetting it
    // rather than by setting an empty string.
    std::optional<std::string> old_;
};

// The device at its defaults: the data folder is the environment's, which the tests point inside
// the test's own folder.
class DeviceTest : public gametest::GameFixture {
  protected:
    DeviceTest() : GameFixture({.dataFolder = false}) {}

    const fs::path dir_ = TempDir();
};

TEST_F(DeviceTest, ResetAllRestoresEveryDefault) {
    // Leaves out the data folder, whose default depends on the environment; the end of the test
    // checks it under a known XDG_DATA_HOME.
    auto expectDefaults = [] {
        EXPECT_EQ(Device::SystemLanguage(), "English");
        EXPECT_EQ(Device::SystemMemorySizeMB(), 4096);
        EXPECT_EQ(Device::BatteryLevel(), 1.0f);
        EXPECT_EQ(Device::DeviceUniqueIdentifier(), "nibu-host-device");
        EXPECT_EQ(Device::ScreenWidth(), 1080);
        EXPECT_EQ(Device::ScreenHeight(), 1920);
        EXPECT_EQ(Device::AppVersion(), "1.0.0");
        EXPECT_TRUE(Device::OpenedURLs().empty());
        EXPECT_FALSE(Device::QuitRequested());
        EXPECT_EQ(Device::MoveTaskToBackCount(), 0);
        EXPECT_EQ(Device::Clipboard(), "");
        EXPECT_EQ(Device::TargetFrameRate(), -1);
    };
    expectDefaults();

    LogCapture log;
    Device::SetPersistentDataPath((dir_ / "custom").string());
    Device::SetSystemLanguage("ChineseSimplified");
    Device::SetSystemMemorySizeMB(1024);
    Device::SetBatteryLevel(-1.0f);
    Device::SetDeviceUniqueIdentifier("abc");
    Device::SetScreenSize(720, 1280);
    Device::SetAppVersion("2.3.4");
    Device::OpenURL("https://example.invalid/a");
    Device::OpenURL("https://example.invalid/b");
    Device::Quit();
    Device::MoveTaskToBack();
    Device::MoveTaskToBack();
    Device::SetClipboard("code");
    Device::SetTargetFrameRate(60);
    EXPECT_EQ(Device::OpenedURLs(), (std::vector<std::string>{"https://example.invalid/a", "https://example.invalid/b"}));
    EXPECT_TRUE(Device::QuitRequested());
    EXPECT_EQ(Device::MoveTaskToBackCount(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "https://example.invalid/b")) << "the host's event log shows opened URLs";
    EXPECT_EQ(Device::PersistentDataPath(), (dir_ / "custom").string());

    Device::ResetAll();
    expectDefaults();
    ScopedEnv xdg("XDG_DATA_HOME", (dir_ / "xdg").c_str()); // the default folder, kept inside the test's folder
    EXPECT_EQ(Device::PersistentDataPath(), (dir_ / "xdg" / "nibu").string());
}

TEST_F(DeviceTest, DataFolderFollowsTheEnvironmentAndIsCreatedOnUse) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", (dir_ / "xdg").c_str());
        EXPECT_EQ(Device::DefaultPersistentDataPath(), (dir_ / "xdg" / "nibu").string());
        // Asking for the default path only computes it; the folder appears with the
        // PersistentDataPath call below.
        EXPECT_FALSE(fs::exists(dir_ / "xdg"));
        EXPECT_EQ(Device::PersistentDataPath(), (dir_ / "xdg" / "nibu").string());
        EXPECT_TRUE(fs::is_directory(dir_ / "xdg" / "nibu"));
    }
    {
        ScopedEnv home("HOME", (dir_ / "home").c_str());
        // A relative XDG_DATA_HOME is passed over, so the path falls back to .local/share under
        // HOME.
        ScopedEnv relative("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(Device::DefaultPersistentDataPath(), (dir_ / "home" / ".local" / "share" / "nibu").string());
        // Nested over the guard above: destruction runs in reverse, so this one puts the relative
        // value back first and that one then restores the original.
        ScopedEnv unset("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(Device::DefaultPersistentDataPath(), (dir_ / "home" / ".local" / "share" / "nibu").string());
    }

    // A folder that cannot be made is reported once, by name; the path is still returned.
    std::ofstream(dir_ / "file") << "in the way";
    // The parent is a regular file, so creating a directory below it has to fail.
    const std::string blocked = (dir_ / "file" / "data").string();
    Device::SetPersistentDataPath(blocked);
    LogCapture log;
    EXPECT_EQ(Device::PersistentDataPath(), blocked);
    EXPECT_EQ(Device::PersistentDataPath(), blocked);
    // Two calls above, one error: the second call does not repeat the report.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, blocked));
}

} // namespace
