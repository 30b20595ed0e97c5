#pragma once
// The device and application the game believes it runs on. On a phone these come from the
// operating system; here the host and the tests set them, and requests that would leave the game
// (open a URL, quit, go to the background) are recorded for them to read back. Every value has a
// harmless default so the game runs without any set-up.
//
// Not reset by Engine::Reset: the host sets these before it starts the engine. Test fixtures call
// Device::ResetAll() themselves.

#include <string>
#include <vector>

namespace engine {

/// The kind of platform the game believes it runs on; the publisher layer talks to the Java side
/// only on Android.
enum class RuntimePlatform {
    Android,
    Editor,
    Other
};

class Device {
  public:
    /// Default Android, the platform the game ships on.
    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    /// "Android", "Editor", "Other".
    static const char* PlatformName(RuntimePlatform platform);
    /// The kind of a name as PlatformName spells it (any letter case); false when unknown.
    static bool PlatformFromName(const std::string& name, RuntimePlatform& out);

    /// The folder for the player's files (preferences, save file, photos). Default:
    /// $XDG_DATA_HOME/nibu, else ~/.local/share/nibu. Created (with its parents) the first time it
    /// is asked for after a change; a folder that cannot be created is logged once.
    static std::string PersistentDataPath();
    /// Empty restores the default. Does not reload the preference store: call Prefs::Reload().
    static void SetPersistentDataPath(std::string path);
    /// The default folder for the current environment, without creating it.
    static std::string DefaultPersistentDataPath();

    /// The system language's name as the platform reports it ("English", "ChineseSimplified"...). Default "English".
    static std::string SystemLanguage();
    static void SetSystemLanguage(std::string language);

    /// Default 4096.
    static int SystemMemorySizeMB();
    static void SetSystemMemorySizeMB(int megabytes);

    /// 0..1, or -1 when the platform does not know. Default 1.
    static float BatteryLevel();
    static void SetBatteryLevel(float level);

    /// Default "nibu-host-device".
    static std::string DeviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string id);

    /// Screen size in pixels, default 1080 x 1920 (portrait).
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);

    /// Default "1.0.0".
    static std::string AppVersion();
    static void SetAppVersion(std::string version);

    /// Records the URL (and logs it); nothing is opened.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedURLs();

    /// Records that the game asked to quit; the host ends its loop when it sees it.
    static void Quit();
    static bool QuitRequested();

    /// Records a request to move the app to the background (the app keeps running).
    static void MoveTaskToBack();
    static int MoveTaskToBackCount();

    static std::string Clipboard();
    static void SetClipboard(std::string text);

    /// Frames per second the game asks for; -1 (the default) is the platform's own rate.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    /// Every value back to its default, the records cleared.
    static void ResetAll();
};

} // namespace engine
