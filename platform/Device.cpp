/*
 * Keeps the device's values and the game's requests in one process-wide settings object, which the
 * setters overwrite and the getters read back. Requests to open a URL, quit or go to the
 * background are only logged and noted there. The data folder is the one value with work behind
 * it: asking for it also tries to create it, once after each change. A host that wants another
 * folder must therefore set it before the first request, or the default one gets created.
 */
#include "platform/Device.h"

#include "platform/Log.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace engine {

namespace {

struct Settings {
    std::string dataPath;       // empty: the default
    bool dataPathReady = false; // created (or the failure logged) since the last change
    std::string language = "English";
    int memoryMB = 4096;
    float battery = 1.0f;
    std::string deviceId = "nibu-host-device";
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::string appVersion = "1.0.0";
    std::vector<std::string> openedURLs;
    bool quitRequested = false;
    int movedToBack = 0;
    std::string clipboard;
    int targetFrameRate = -1;
    RuntimePlatform platform = RuntimePlatform::Android;
};

// The function-local static is built on the first call, so it is ready even for code that runs
// during static initialization.
Settings& S() {
    static Settings s;
    return s;
}

} // namespace

RuntimePlatform Device::Platform() {
    return S().platform;
}

void Device::SetPlatform(RuntimePlatform platform) {
    S().platform = platform;
}

const char* Device::PlatformName(RuntimePlatform platform) {
    switch (platform) {
    case RuntimePlatform::Android:
        return "Android";
    case RuntimePlatform::Editor:
        return "Editor";
    case RuntimePlatform::Other:
        return "Other";
    }
    // Reached only when the value is none of the enumerators, such as a cast integer.
    return "Other";
}

// Matches against PlatformName's own spellings, so a new enumerator must also join the list in the
// loop. On failure out keeps its old value.
bool Device::PlatformFromName(const std::string& name, RuntimePlatform& out) {
    for (RuntimePlatform p : {RuntimePlatform::Android, RuntimePlatform::Editor, RuntimePlatform::Other}) {
        const std::string known = PlatformName(p);
        // Equal lengths keep known[i] within bounds in the loop below.
        if (known.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size(); ++i) {
            // Folds ASCII letters by hand, so the result does not depend on the locale: "EDITOR"
            // and "Editor" both become "editor".
            const char a = name[i] >= 'A' && name[i] <= 'Z' ? char(name[i] - 'A' + 'a') : name[i];
            const char b = known[i] >= 'A' && known[i] <= 'Z' ? char(known[i] - 'A' + 'a') : known[i];
            if (a != b) same = false;
        }
        if (same) {
            out = p;
            return true;
        }
    }
    return false;
}

std::string Device::DefaultPersistentDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The base-directory rules ignore a relative XDG_DATA_HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/nibu";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/nibu";
    // A relative path, so it lands under the process's working directory.
    return "nibu-data";
}

std::string Device::PersistentDataPath() {
    Settings& s = S();
    std::string path = s.dataPath.empty() ? DefaultPersistentDataPath() : s.dataPath;
    if (!s.dataPathReady) {
        // Set before the attempt, so a failure is not retried or logged again on each call. The
        // path is returned either way.
        s.dataPathReady = true;
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        // If creation already set ec, the directory check is skipped and cannot overwrite the
        // error that the message prints.
        if (ec || !std::filesystem::is_directory(path, ec)) {
            Log::Error("Device: cannot create the persistent data folder " + path + ": " +
                       (ec ? ec.message() : std::string("a file of that name is in the way")));
        }
    }
    return path;
}

void Device::SetPersistentDataPath(std::string path) {
    S().dataPath = std::move(path);
    // Cleared even when the path is the same as before, so the next request tries the creation
    // again.
    S().dataPathReady = false;
}

std::string Device::SystemLanguage() {
    return S().language;
}
void Device::SetSystemLanguage(std::string language) {
    S().language = std::move(language);
}

int Device::SystemMemorySizeMB() {
    return S().memoryMB;
}
void Device::SetSystemMemorySizeMB(int megabytes) {
    S().memoryMB = megabytes;
}

float Device::BatteryLevel() {
    return S().battery;
}
void Device::SetBatteryLevel(float level) {
    S().battery = level;
}

std::string Device::DeviceUniqueIdentifier() {
    return S().deviceId;
}
void Device::SetDeviceUniqueIdentifier(std::string id) {
    S().deviceId = std::move(id);
}

int Device::ScreenWidth() {
    return S().screenWidth;
}
int Device::ScreenHeight() {
    return S().screenHeight;
}
void Device::SetScreenSize(int width, int height) {
    S().screenWidth = width;
    S().screenHeight = height;
}

std::string Device::AppVersion() {
    return S().appVersion;
}
void Device::SetAppVersion(std::string version) {
    S().appVersion = std::move(version);
}

void Device::OpenURL(const std::string& url) {
    Log::Info("Device: open URL " + url);
    S().openedURLs.push_back(url);
}
// Refers to the live list: later OpenURL calls grow it and ResetAll empties it, so copy it to keep
// a snapshot.
const std::vector<std::string>& Device::OpenedURLs() {
    return S().openedURLs;
}

void Device::Quit() {
    Log::Info("Device: quit requested");
    S().quitRequested = true;
}
bool Device::QuitRequested() {
    return S().quitRequested;
}

void Device::MoveTaskToBack() {
    Log::Info("Device: move task to back");
    ++S().movedToBack;
}
int Device::MoveTaskToBackCount() {
    return S().movedToBack;
}

std::string Device::Clipboard() {
    return S().clipboard;
}
void Device::SetClipboard(std::string text) {
    S().clipboard = std::move(text);
}

int Device::TargetFrameRate() {
    return S().targetFrameRate;
}
void Device::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}

void Device::ResetAll() {
    // Assigns into the same object, so references to it stay valid. The ready flag is cleared too,
    // and the next PersistentDataPath call creates the default folder if needed.
    S() = Settings{};
}

} // namespace engine
