#pragma once
// The `nibu` command line: a command (play, run FILE, check-content, save show FILE) and options
// that may come before or after it, as `--name VALUE` or `--name=VALUE`.

#include <optional>
#include <string>
#include <vector>

namespace host {

enum class Mode {
    Play,
    Run,
    CheckContent,
    SaveShow,
    Help
};

struct Options {
    Mode mode = Mode::Help;
    std::string script;     ///< run: the script file, "-" for standard input
    std::string saveFile;   ///< save show: the save file to print
    std::string dataDir;    ///< persistent data folder; empty = the device's default
    std::string contentDir; ///< content folder; empty = the build's default content
    std::string scene;      ///< start scene; empty = the build list's first
    std::string clock;      ///< device clock start, local ISO date-time; empty = the real local time
    std::string timeZone;   ///< as TZ; empty = the system's
    std::optional<int> seed;
    int screenWidth = 0; ///< --screen WxH in pixels; 0 = the host's default portrait screen
    int screenHeight = 0;
    std::string systemLanguage;       ///< the device's system language ("Korean"); empty = the device's default
    std::string channel;              ///< --channel: every GameSetting's channel ("NoAd"); empty = the scenes'
    std::string platform = "Android"; ///< --platform: Android, Editor or Other
    int memoryMB = 0;                 ///< --memory: the device's system memory in MB; 0 = the device's default
    bool tutorialDone = false;        ///< --tutorial done: an empty data folder starts with a game past the tutorial
};

/// Checks a --lang value: letters only, and a name the game maps must be spelt as the game spells
/// it ("ChineseSimplified", not "chinesesimplified"). False with `error` set otherwise.
bool CheckSystemLanguage(const std::string& name, std::string& error);

/// Parses the arguments after the program name. False with `error` set on a bad command line.
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);

/// What `nibu --help` prints.
std::string HelpText();

} // namespace host
