// Damaged player data and damaged content, each met by the real start of the game: the host as
// `nibu run` and `nibu check-content` use it, on a data folder or a copy of the sample content with
// one file broken. Every case runs in a child process with a time bound, so a crash or a hang
// fails that case and never takes the test program down with it.
//
// What each case asks: the start finishes; the damaged file is kept aside under another name, where
// the game cannot read it again; the game goes on with a new game or the fallback record (the JSON
// copy in prefs.json); an error names the damaged file. Content cases: check-content and the start
// exit 2 with an error naming the file (and the JSON pointer where there is one).

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "host/Host.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Nrbf.h"
#include "platform/Prefs.h"
#include "support/GameFixture.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using host::Host;

constexpr auto kTimeLimit = std::chrono::seconds(15);
constexpr int kNewGameCarrots = 500;  ///< GameManager::Save::NewGame
constexpr int kCopyCarrots = 321;     ///< the JSON copy in prefs.json
constexpr int kSaveFileCarrots = 654; ///< the save file

/// What a bounded run left behind.
struct Result {
    bool finished = false;             ///< the body returned (no crash, no hang)
    bool hung = false;                 ///< killed at the time limit
    int signal = 0;                    ///< the signal that ended a child that crashed
    int status = -1;                   ///< the body's exit status
    long peakKb = 0;                   ///< the child's peak resident memory
    std::string out;                   ///< what the host printed
    std::vector<std::string> problems; ///< warnings and errors logged

    bool Logged(std::string_view text) const {
        for (const std::string& p : problems)
            if (p.find(text) != std::string::npos) return true;
        return false;
    }
    std::string Describe() const {
        std::string d = hung        ? "hung (killed after the time limit)\n"
                        : !finished ? "crashed" + (signal ? " with signal " + std::to_string(signal) : std::string()) + "\n"
                                    : "exit status " + std::to_string(status) + "\n";
        d += "logged:\n";
        for (const std::string& p : problems)
            d += "  " + p.substr(0, 300) + "\n";
        // The game's notes and events would bury what matters.
        d += "printed (less [info] and [event] lines):\n";
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (!line.starts_with("[info] ") && !line.starts_with("[event] ")) d += "  " + line.substr(0, 300) + "\n";
        return d;
    }
};

/// Runs `body` in a child process and waits for it at most kTimeLimit. The child writes what the
/// host printed, the warnings and errors logged, and its status into `dir`.
Result RunBounded(const fs::path& dir, const std::function<int(std::ostream&)>& body) {
    const fs::path outFile = dir / "run.out", logFile = dir / "run.log", statusFile = dir / "run.status";
    fs::remove(statusFile);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        int status = -1;
        {
            engine::LogCapture log;
            std::ofstream out(outFile, std::ios::binary);
            status = body(out);
            std::ofstream problems(logFile, std::ios::binary);
            for (const engine::LogEntry& e : log.Entries())
                if (e.level != engine::LogLevel::Info) problems << e.text << "\n";
        }
        std::ofstream(statusFile) << status;
        std::_Exit(0); // no exit handlers: the parent owns the process's statics
    }

    Result r;
    int wstatus = 0;
    rusage usage{};
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    pid_t done = 0;
    while ((done = ::wait4(child, &wstatus, WNOHANG, &usage)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::wait4(child, &wstatus, 0, &usage);
        r.hung = true;
    } else if (WIFSIGNALED(wstatus)) {
        r.signal = WTERMSIG(wstatus);
    }
    r.peakKb = usage.ru_maxrss;
    // The case's own folder reads as $ROOT, so a number in it never passes for one a message gives.
    const auto shorten = [&dir](std::string text) {
        const std::string root = dir.string();
        for (std::size_t at = 0; (at = text.find(root, at)) != std::string::npos;)
            text.replace(at, root.size(), "$ROOT");
        return text;
    };
    r.out = shorten(gametest::ReadBytes(outFile));
    std::istringstream problems(shorten(gametest::ReadBytes(logFile)));
    for (std::string line; std::getline(problems, line);)
        r.problems.push_back(line);
    if (!r.hung && fs::exists(statusFile)) {
        r.finished = true;
        r.status = std::stoi(gametest::ReadBytes(statusFile));
    }
    return r;
}

/// The store file of a prefs.json holding `values`.
std::string StoreText(const engine::Prefs::Values& values) {
    return engine::Prefs::Encode(values);
}

/// A game past the tutorial, as the save file or the JSON copy holds it.
GameManager::Save StoredGame(int carrots) {
    GameManager::Save s = GameManager::Save::NewGame(engine::DateTime(2026, 12, 26, 20, 0, 0, engine::DateTimeKind::Local));
    s.tutorialProgress = 5;
    s.carrots = carrots;
    return s;
}

/// A prefs.json whose "save" holds the JSON copy of a stored game.
std::string StoreWithCopy() {
    return StoreText({{std::string(SaveManager::kPrefKey), engine::json::ToJsonText(StoredGame(kCopyCarrots))}});
}

std::string Nested(std::size_t depth, std::string_view open, std::string_view middle, std::string_view close) {
    std::string text;
    text.reserve(depth * (open.size() + close.size()) + middle.size());
    for (std::size_t i = 0; i < depth; ++i)
        text += open;
    text += middle;
    for (std::size_t i = 0; i < depth; ++i)
        text += close;
    return text;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// A FIFO in place of `file`: opening it to read waits for a writer that never comes.
void MakeFifo(const fs::path& file) {
    fs::create_directories(file.parent_path());
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
}

/// Enough of a file to tell whether it was replaced: its bytes, or only its size when large.
std::string Fingerprint(const fs::path& file) {
    std::error_code ec;
    if (fs::is_fifo(file, ec)) return "a FIFO";
    if (!fs::exists(file, ec)) return "nothing";
    const auto size = fs::file_size(file, ec);
    return size > (1u << 20) ? "a file of " + std::to_string(size) + " bytes" : gametest::ReadBytes(file);
}

/// Files in `dir` whose name starts with `prefix`.
std::vector<std::string> FilesStartingWith(const fs::path& dir, std::string_view prefix) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    return names;
}

class DamagedData : public gametest::GameFixture {
  protected:
    void SetUp() override {
        options_.mode = host::Mode::Run;
        options_.contentDir = NIBU_CONTENT_DIR;
        options_.scene = "NibuTrails";
        options_.dataDir = data().string();
        options_.clock = "2026-12-27T08:30:00";
        options_.seed = 7;
    }
    fs::path data() const { return DataDir(); }
    fs::path content() const { return ContentDir(); }

    /// Starts the game on the data folder and runs `script` on it, bounded.
    Result Start(const std::string& script) {
        return RunBounded(root_, [this, script](std::ostream& out) {
            Host host(options_, out);
            return host.RunScript(script, "damaged.nibu");
        });
    }
    /// check-content on the content copy, bounded.
    Result CheckContent() {
        const std::string dir = content().string();
        return RunBounded(root_, [dir](std::ostream& out) {
            std::ostringstream err;
            const int status = host::Main({"check-content", "--content", dir}, out, err);
            out << err.str();
            return status;
        });
    }
    /// A fresh copy of the sample content to damage.
    void CopyContent() {
        fs::remove_all(content());
        fs::copy(NIBU_CONTENT_DIR, content(), fs::copy_options::recursive);
    }

    const fs::path root_ = TempDir();
    host::Options options_;
};

// ---- player data --------------------------------------------------------------------------------

struct PlayerDataCase {
    const char* name;
    std::function<void(const fs::path& data)> damage; ///< breaks one file of the data folder
    const char* damagedFile;                          ///< its name, as the error must give it
    const char* aside;                                ///< what the kept-aside copy's name starts with
    int carrots;                                      ///< the record the game goes on with
    bool refusedUnread = false;                       ///< too large to read: the start must not take the file into memory
};

const char* const kPrefs = "prefs.json";
const char* const kSave = SaveManager::kFileName.data();

// A save file with a class record whose member names are not the ones GameManager::Save lists:
// one member renamed in place, so every length and count still adds up.
std::string SaveFileWithRenamedMember() {
    std::string bytes = engine::nrbf::Write(StoredGame(kSaveFileCarrots));
    const std::string member = std::string(1, '\x07') + "carrots";
    const std::size_t at = bytes.find(member);
    if (at == std::string::npos)
        ADD_FAILURE() << "no member \"carrots\" in the written save file";
    else
        bytes.replace(at, member.size(), std::string(1, '\x07') + "carroty"); // names are length-prefixed
    return bytes;
}

const PlayerDataCase kPlayerDataCases[] = {
    {"prefs.json nested 65,000 arrays deep", [](const fs::path& d) { WriteFile(d / kPrefs, Nested(65000, "[", "", "]")); },
     kPrefs, "prefs.json.corrupt-", kNewGameCarrots},
    // The reader quotes a value of the wrong shape in its error: quoting must not recurse as deep
    // as the value does (200,000 levels outgrow the stack of an optimised build too).
    {"prefs.json with a version nested 200,000 arrays deep",
     [](const fs::path& d) { WriteFile(d / kPrefs, R"({"version": )" + Nested(200000, "[", "1", "]") + "}"); }, kPrefs,
     "prefs.json.corrupt-", kNewGameCarrots},
    {"prefs.json with an int nested 200,000 arrays deep",
     [](const fs::path& d) {
         WriteFile(d / kPrefs, R"({"version": 1, "values": {"lang": {"int": )" + Nested(200000, "[", "1", "]") + "}}}");
     },
     kPrefs, "prefs.json.corrupt-", kNewGameCarrots},
    {"prefs.json followed by NUL and junk",
     [](const fs::path& d) {
         WriteFile(d / kPrefs, gametest::ReadBytes(fs::path(NIBU_TEST_DATA_DIR) / "damaged" / "prefs-nul-junk.json"));
     },
     kPrefs, "prefs.json.corrupt-", kNewGameCarrots},
    {"prefs.json followed by 200 MB of zeros",
     [](const fs::path& d) {
         WriteFile(d / kPrefs, StoreWithCopy());
         fs::resize_file(d / kPrefs, 200u << 20); // sparse: costs no disk
     },
     kPrefs, "prefs.json.corrupt-", kNewGameCarrots, true},
    {"a FIFO as prefs.json", [](const fs::path& d) { MakeFifo(d / kPrefs); }, kPrefs, "prefs.json.corrupt-", kNewGameCarrots},
    {"a FIFO as the save file",
     [](const fs::path& d) {
         WriteFile(d / kPrefs, StoreWithCopy());
         MakeFifo(d / kSave);
     },
     kSave, "savedGames.gd.unreadable-", kCopyCarrots},
    {"a save file whose class record names other members",
     [](const fs::path& d) {
         WriteFile(d / kPrefs, StoreWithCopy());
         WriteFile(d / kSave, SaveFileWithRenamedMember());
     },
     kSave, "savedGames.gd.unreadable-", kCopyCarrots},
    {"a JSON copy that is not JSON",
     [](const fs::path& d) {
         WriteFile(d / kPrefs, StoreText({{std::string(SaveManager::kPrefKey), "{\"carrots\": 9"}}));
     },
     kPrefs, "save-pref.unreadable-", kNewGameCarrots},
};

TEST_F(DamagedData, EachDamagedFileIsKeptAsideAndTheGameGoesOn) {
    // A start on an empty folder: the memory a start takes without reading anything large.
    const Result clean = Start("wait 0.5s\nexpect save.carrots == " + std::to_string(kNewGameCarrots) + "\nquit\n");
    ASSERT_TRUE(clean.finished) << clean.Describe();
    ASSERT_EQ(clean.status, Host::kExitOk) << clean.Describe();

    for (const PlayerDataCase& c : kPlayerDataCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data());
        fs::create_directories(data());
        c.damage(data());
        const fs::path damaged = data() / c.damagedFile;
        const std::string before = Fingerprint(damaged);

        const Result r = Start("wait 0.5s\nexpect save.carrots == " + std::to_string(c.carrots) + "\nquit\n");
        EXPECT_TRUE(r.finished) << r.Describe();
        if (!r.finished) continue;
        EXPECT_EQ(r.status, Host::kExitOk) << r.Describe();

        // Kept aside, and gone from where the game reads it.
        EXPECT_FALSE(FilesStartingWith(data(), c.aside).empty()) << c.aside << "*\n" << r.Describe();
        if (c.aside == std::string_view("save-pref.unreadable-")) {
            const std::string store = fs::exists(damaged) ? gametest::ReadBytes(damaged) : std::string();
            std::string error;
            const auto values = engine::Prefs::Decode(store, error);
            EXPECT_TRUE(store.empty() || (values && !values->contains(SaveManager::kPrefKey))) << store;
        } else {
            EXPECT_NE(Fingerprint(damaged), before) << "the damaged file is still where the game reads it";
        }
        EXPECT_TRUE(r.Logged(c.damagedFile)) << "no error names " << c.damagedFile << "\n" << r.Describe();
        if (c.refusedUnread) {
            EXPECT_LT(r.peakKb, clean.peakKb + 100 * 1024)
                << "the start grew from " << clean.peakKb << " KB to " << r.peakKb << " KB: it read the file";
        }
    }
}

// The JSON copy follows every save while the record has no diary list, so a save file that cannot
// be read later falls back to the latest progress.
TEST_F(DamagedData, TheJsonCopyKeepsUpWithEverySaveWithoutADiaryList) {
    const Result first = Start("wait 0.5s\n"
                               "set save.tutorialProgress 5\n"
                               "set save.carrots 777\n"
                               "call GameManager GameManager DelaySave\n"
                               "wait 1.5s\n"
                               "set save.carrots 888\n"
                               "call GameManager GameManager DelaySave\n"
                               "wait 1.5s\n"
                               "expect save.diarySaves == null\n"
                               "quit\n");
    ASSERT_TRUE(first.finished) << first.Describe();
    ASSERT_EQ(first.status, Host::kExitOk) << first.Describe();

    WriteFile(data() / kSave, "not a save file");
    const Result second = Start("wait 0.5s\nexpect save.carrots == 888\nquit\n");
    ASSERT_TRUE(second.finished) << second.Describe();
    EXPECT_EQ(second.status, Host::kExitOk) << second.Describe();
    EXPECT_FALSE(FilesStartingWith(data(), "savedGames.gd.unreadable-").empty()) << second.Describe();
}

// A stored location the game has no name for is reported by number and read as home; the game
// runs on and its next save stores home.
TEST_F(DamagedData, ALocationOutsideTheEnumIsReadAsHome) {
    GameManager::Save stored = StoredGame(kSaveFileCarrots);
    stored.location = static_cast<GameManager::Location>(99);
    stored.travelTime = 0;
    stored.travelStartTime = engine::DateTime(2026, 12, 20, 8, 0, 0, engine::DateTimeKind::Local);
    stored.activityStartTime = engine::DateTime(2026, 12, 20, 8, 0, 0, engine::DateTimeKind::Local);
    stored.NextActivity = 0;
    WriteFile(data() / kSave, engine::nrbf::Write(stored));

    const Result r = Start("wait 0.5s\n"
                           "expect save.location == MushroomVillage\n"
                           "expect save.carrots == " +
                           std::to_string(kSaveFileCarrots) +
                           "\n"
                           "call GameManager GameManager DelaySave\n"
                           "wait 1.5s\n"
                           "quit\n");
    ASSERT_TRUE(r.finished) << r.Describe();
    EXPECT_EQ(r.status, Host::kExitOk) << r.Describe();
    EXPECT_FALSE(r.Logged("Leave parameters don't exist!")) << r.Describe();
    EXPECT_TRUE(r.Logged("99")) << "no error names the location 99\n" << r.Describe();

    GameManager::Save saved;
    std::string error;
    ASSERT_TRUE(engine::nrbf::Read(gametest::ReadBytes(data() / kSave), saved, &error)) << error;
    EXPECT_EQ(saved.location, GameManager::Location::MushroomVillage);
}

// ---- content ------------------------------------------------------------------------------------

struct ContentCase {
    const char* name;
    std::function<void(const fs::path& content)> damage;
    std::vector<std::string> messages; ///< what the errors must say (file, JSON pointer, what is wrong)
    bool atStart;                      ///< the start scene is the damaged one: the run must refuse it too
};

/// Replaces the first `from` in a content file by `to`.
void Edit(const fs::path& file, std::string_view from, std::string_view to) {
    std::string text = gametest::ReadBytes(file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    WriteFile(file, text);
}

/// Empties the JSON array that starts with `key` in a content file.
void EmptyArray(const fs::path& file, std::string_view key) {
    std::string text = gametest::ReadBytes(file);
    const std::size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << key << " in " << file;
    std::size_t i = text.find('[', at);
    int depth = 0;
    std::size_t end = i;
    for (; end < text.size(); ++end) {
        if (text[end] == '[') ++depth;
        if (text[end] == ']' && --depth == 0) break;
    }
    text.replace(i, end - i + 1, "[]");
    WriteFile(file, text);
}

const char* const kMainScene = "scenes/NibuTrails.json";
const char* const kItems = "resources/Data/NibuItemData.json";
const char* const kNapping = "resources/NibuActivities/Napping at home.json";

const ContentCase kContentCases[] = {
    // Deep nesting
    {"a scene nested 10,000 children deep",
     [](const fs::path& c) {
         WriteFile(c / kMainScene, R"({"objects": [)" + Nested(10000, R"({"name": "a", "children": [)", "", "]}") + "]}");
     },
     {"NibuTrails.json", "/objects/0/children/0/children/0"},
     true},
    {"a scene holding an array 100,000 deep",
     [](const fs::path& c) { WriteFile(c / kMainScene, R"({"objects": )" + Nested(100000, "[", "", "]") + "}"); },
     {"NibuTrails.json", "/objects"},
     true},
    {"project.json holding an array 100,000 deep",
     [](const fs::path& c) {
         Edit(c / "project.json", R"("settings": {)", R"("settings": {"deep": )" + Nested(100000, "[", "", "]") + ",");
     },
     {"project.json", "/settings/deep"},
     true},
    // FIFOs
    {"a FIFO as project.json", [](const fs::path& c) { MakeFifo(c / "project.json"); }, {"project.json"}, true},
    {"a FIFO as the start scene", [](const fs::path& c) { MakeFifo(c / kMainScene); }, {"NibuTrails.json"}, true},
    // Broken content that reads as JSON
    {"the item catalogue missing", [](const fs::path& c) { fs::remove(c / kItems); }, {"NibuItemData"}, false},
    {"the item catalogue empty",
     [](const fs::path& c) { EmptyArray(c / kItems, R"("items")"); },
     {"NibuItemData.json", "/fields/items"},
     false},
    {"the activity table empty",
     [](const fs::path& c) { EmptyArray(c / kMainScene, R"("activities")"); },
     {"NibuTrails.json", "activities"},
     false},
    {"an activity template that holds nothing",
     [](const fs::path& c) { WriteFile(c / kNapping, "{}"); },
     {"Napping at home.json"},
     false},
    {"an activity whose template is missing", [](const fs::path& c) { fs::remove(c / kNapping); }, {"Napping at home"}, false},
    {"an activity that names no item of the catalogue",
     [](const fs::path& c) { Edit(c / kMainScene, R"("requiredItems": [29])", R"("requiredItems": [9999])"); },
     {"NibuTrails.json", "requiredItems", "item 9999 is not in the item catalogue"},
     false},
    {"the resources folder missing", [](const fs::path& c) { fs::remove_all(c / "resources"); }, {"resources"}, false},
    {"an empty scene list",
     [](const fs::path& c) {
         std::string text = gametest::ReadBytes(c / "project.json");
         const std::size_t from = text.find(R"("scenes": [)");
         const std::size_t to = text.find(']', from);
         text.replace(from, to - from + 1, R"("scenes": [])");
         WriteFile(c / "project.json", text);
     },
     {"project.json", "/scenes"},
     false},
    {"an enum number out of range",
     [](const fs::path& c) { Edit(c / "scenes/Forest.json", R"("rollInterval": "HOUR")", R"("rollInterval": 99)"); },
     {"Forest.json", "rollInterval"},
     false},
};

TEST_F(DamagedData, CheckContentAndTheStartRefuseDamagedContent) {
    // The sample content as it is: the cases below each differ from it by one damaged file.
    CopyContent();
    const Result clean = CheckContent();
    ASSERT_TRUE(clean.finished) << clean.Describe();
    ASSERT_EQ(clean.status, Host::kExitOk) << clean.Describe();

    for (const ContentCase& c : kContentCases) {
        SCOPED_TRACE(c.name);
        CopyContent();
        c.damage(content());

        const Result check = CheckContent();
        EXPECT_TRUE(check.finished) << check.Describe();
        if (!check.finished) continue;
        EXPECT_EQ(check.status, Host::kExitError) << check.Describe();
        EXPECT_EQ(check.out.find("content OK"), std::string::npos) << check.Describe();
        for (const std::string& m : c.messages)
            EXPECT_NE(check.out.find(m), std::string::npos) << m << "\n" << check.Describe();

        if (!c.atStart) continue;
        options_.contentDir = content().string();
        const Result start = Start("quit\n");
        options_.contentDir = NIBU_CONTENT_DIR;
        EXPECT_TRUE(start.finished) << start.Describe();
        if (!start.finished) continue;
        EXPECT_EQ(start.status, Host::kExitError) << start.Describe();
        for (const std::string& m : c.messages)
            EXPECT_NE(start.out.find(m), std::string::npos) << m << "\n" << start.Describe();
    }
}

} // namespace
