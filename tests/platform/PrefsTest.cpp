#include "platform/Prefs.h"

#include "platform/Device.h"
#include "platform/Log.h"
#include "support/GameFixture.h"

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <new>
#include <random>
#include <sched.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Device;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// A fresh, empty data folder per test; the store is reloaded from it.
class PrefsTest : public gametest::GameFixture {
  protected:
    fs::path File() const { return dir_ / "prefs.json"; }
    const fs::path dir_ = DataDir();
};

TEST_F(PrefsTest, EveryTypeAndOddKeysSurviveSaveAndReload) {
    const std::vector<int> ints = {0, -1, 1, INT32_MIN, INT32_MAX};
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::max(),
                                       16777217.0f,
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    const std::vector<std::string> strings = {"",
                                              "newSave",
                                              "\u5154\u5b50 \U0001F407",
                                              std::string("nul\0inside", 10),
                                              "quote\" backslash\\ newline\n tab\t",
                                              std::string(100000, 'x')};
    const std::vector<std::string> keys = {"", " ", "lang", "\u30ad\u30fc/with~slash", std::string(2000, 'k'), "\n", "a.b[0]"};

    auto key = [&](const std::string& base, std::size_t i) { return keys[i % keys.size()] + "#" + base + std::to_string(i); };
    for (std::size_t i = 0; i < ints.size(); ++i)
        Prefs::SetInt(key("i", i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i)
        Prefs::SetFloat(key("f", i), floats[i]);
    for (std::size_t i = 0; i < strings.size(); ++i)
        Prefs::SetString(key("s", i), strings[i]);
    for (const std::string& k : keys)
        Prefs::SetString(k, "bare key");
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();

    for (std::size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(Prefs::GetInt(key("i", i), 12345), ints[i]) << key("i", i);
    for (std::size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(Bits(Prefs::GetFloat(key("f", i), 12345.0f)), Bits(floats[i])) << key("f", i) << " = " << floats[i];
    for (std::size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(Prefs::GetString(key("s", i), "default"), strings[i]) << i;
    for (const std::string& k : keys)
        EXPECT_EQ(Prefs::GetString(k), "bare key") << "key '" << k.substr(0, 20) << "'";
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan", 1.0f)));
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
}

TEST_F(PrefsTest, AKeyHoldsOneTypeAndAnotherTypeReplacesIt) {
    EXPECT_EQ(Prefs::GetInt("k", 7), 7);
    EXPECT_EQ(Prefs::GetString("k", "none"), "none");
    Prefs::SetInt("k", 5);
    Prefs::SetString("k", "five");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reload");
        EXPECT_TRUE(Prefs::HasKey("k"));
        EXPECT_EQ(Prefs::GetInt("k", 7), 7) << "asked for another type: the default";
        EXPECT_EQ(Prefs::GetFloat("k", 1.5f), 1.5f);
        EXPECT_EQ(Prefs::GetString("k", "none"), "five");
        ASSERT_TRUE(Prefs::Save());
        Prefs::Reload();
    }
    Prefs::SetFloat("k", 0.8f);
    EXPECT_EQ(Prefs::GetString("k", "none"), "none");
    EXPECT_EQ(Prefs::GetFloat("k"), 0.8f);
    EXPECT_EQ(Prefs::Find("k"), Prefs::Value(0.8f));
    EXPECT_EQ(Prefs::Find("missing"), std::nullopt);
    EXPECT_EQ(Prefs::All().size(), 1u);
}

TEST_F(PrefsTest, DeletesReachTheFile) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::SetString("c", "3");
    ASSERT_TRUE(Prefs::Save());
    Prefs::DeleteKey("b");
    Prefs::DeleteKey("never there");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetString("c"), "3");

    Prefs::DeleteAll();
    Prefs::SetString("save", "newSave"); // a wipe leaves its marker
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    EXPECT_EQ(Prefs::GetString("save"), "newSave");
}

// Set only changes memory: nothing reaches the disk before Save, and Reload drops what was not saved.
TEST_F(PrefsTest, ChangesReachTheDiskOnlyOnSave) {
    Prefs::SetInt("sessionCount", 1);
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    EXPECT_FALSE(fs::exists(File()));
    ASSERT_TRUE(Prefs::Save());
    EXPECT_TRUE(fs::exists(File()));

    Prefs::SetInt("sessionCount", 1); // the same value: nothing to write
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    Prefs::SetFloat("zero", 0.0f);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetFloat("zero", -0.0f); // equal as numbers, but a different value to store
    EXPECT_TRUE(Prefs::HasUnsavedChanges());

    Prefs::SetInt("sessionCount", 2);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("sessionCount"), 1);
    EXPECT_EQ(Bits(Prefs::GetFloat("zero", 1.0f)), Bits(0.0f));
}

TEST_F(PrefsTest, ReloadReadsTheCurrentDataFolder) {
    Prefs::SetString("where", "first");
    ASSERT_TRUE(Prefs::Save());
    const fs::path second = dir_ / "second";
    Device::SetPersistentDataPath(second.string());
    Prefs::Reload();
    EXPECT_EQ(Prefs::FilePath(), (second / "prefs.json").string());
    EXPECT_FALSE(Prefs::HasKey("where"));
    Prefs::SetString("where", "second");
    ASSERT_TRUE(Prefs::Save());

    Device::SetPersistentDataPath(dir_.string());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetString("where"), "first");
}

TEST_F(PrefsTest, AnUnreadableStoreIsMovedAsideAndTheGameGoesOnEmpty) {
    const std::string valid = "{\"version\": 1, \"values\": {\"lang\": {\"int\": 5}, \"save\": {\"string\": \"x\"}}}";
    struct Case {
        const char* name;
        std::string text;
        const char* expected; // part of the logged error
    };
    const Case cases[] = {
        {"empty file", "", "not JSON"},
        {"not JSON", "lang=5", "not JSON"},
        {"cut short", valid.substr(0, valid.size() / 2), "not JSON"},
        {"cut in a long text", "{\"version\": 1, \"values\": {\"save\": {\"string\": \"" + std::string(50000, 's'), "not JSON"},
        {"invalid UTF-8", "{\"version\": 1, \"values\": {\"k\": {\"string\": \"\xff\"}}}", "not JSON"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "nesting deeper than 512 levels"},
        // 65,000 arrays inside a value: describing the found value once overflowed the stack.
        {"deep nesting in a value",
         "{\"version\": 1, \"values\": {\"k\": {\"int\": " + std::string(65000, '[') + std::string(65000, ']') + "}}}",
         "at /values/k/int/0/0/0"},
        // Just inside the bound the found value is described (and cut) like any other.
        {"nesting at the bound in a value",
         "{\"version\": 1, \"values\": {\"k\": {\"int\": " + std::string(509, '[') + std::string(509, ']') + "}}}",
         "at /values/k/int: expected a 32-bit integer, found [[[["},
        {"a NUL and junk after the value", valid + std::string(1, '\0') + "junk", "a NUL byte after the JSON value"},
        {"junk after the value", valid + " x", "expected end of input"},
        {"an array", "[1, 2]", "at /: expected an object"},
        {"no version", "{\"values\": {}}", "at /version"},
        {"newer version", "{\"version\": 2, \"values\": {}}", "at /version: expected 1, found 2"},
        {"no values", "{\"version\": 1}", "at /values: expected an object"},
        {"values an array", "{\"version\": 1, \"values\": []}", "at /values: expected an object"},
        {"entry not an object", "{\"version\": 1, \"values\": {\"lang\": 5}}", "at /values/lang: expected an object"},
        {"two members", "{\"version\": 1, \"values\": {\"lang\": {\"int\": 5, \"float\": 5}}}", "at /values/lang: expected"},
        {"unknown type", "{\"version\": 1, \"values\": {\"a/b\": {\"bool\": true}}}", "at /values/a~1b: expected"},
        {"int as text", "{\"version\": 1, \"values\": {\"lang\": {\"int\": \"5\"}}}",
         "at /values/lang/int: expected a 32-bit integer"},
        {"int too big", "{\"version\": 1, \"values\": {\"lang\": {\"int\": 2147483648}}}", "found 2147483648"},
        {"int fraction", "{\"version\": 1, \"values\": {\"lang\": {\"int\": 1.5}}}", "at /values/lang/int"},
        {"number beyond double", "{\"version\": 1, \"values\": {\"m\": {\"float\": 1e400}}}", "unreadable JSON: number overflow"},
        {"float too big", "{\"version\": 1, \"values\": {\"m\": {\"float\": 1e39}}}", "at /values/m/float"},
        {"float word", "{\"version\": 1, \"values\": {\"m\": {\"float\": \"nan\"}}}", "at /values/m/float"},
        {"string a number", "{\"version\": 1, \"values\": {\"save\": {\"string\": 5}}}",
         "at /values/save/string: expected a string"},
    };
    // Each refused text (and a good one) also seeds the fuzz target of the reader.
    const fs::path seeds = fs::path(NIBU_BINARY_DIR) / "fuzz-seeds" / "prefs_store";
    std::error_code seedError;
    fs::create_directories(seeds, seedError);
    std::ofstream(seeds / "valid.json", std::ios::binary) << valid;
    int seedIndex = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text.size() < 4096)
            std::ofstream(seeds / ("refused-" + std::to_string(seedIndex++) + ".json"), std::ios::binary) << c.text;
        for (const std::string& name : gametest::EntryNames(dir_))
            fs::remove_all(dir_ / name);
        std::ofstream(File(), std::ios::binary) << c.text;
        LogCapture log;
        Prefs::Reload();

        EXPECT_FALSE(Prefs::HasKey("lang"));
        EXPECT_EQ(Prefs::GetInt("lang", -1), -1);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string message = log.Entries().at(0).text;
        EXPECT_NE(message.find(File().string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_LT(message.size(), 600u) << "the message quotes the whole file";

        // The bad file is kept, byte for byte, under a name the message gives.
        std::vector<std::string> names = gametest::EntryNames(dir_);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("prefs.json.corrupt-", 0), 0u) << names[0];
        EXPECT_NE(message.find(names[0]), std::string::npos) << message;
        EXPECT_EQ(gametest::ReadBytes(dir_ / names[0]), c.text);

        // The game goes on: the next save writes a good store beside the kept one.
        Prefs::SetInt("lang", 3);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("lang"), 3);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
}

// What is not a store file at all: opening a named pipe used to wait for a writer forever, and a
// file far larger than a store (a valid store followed by 200 MB of zeros) was read whole.
TEST_F(PrefsTest, AStoreThatIsNotARegularFileOrFarTooLargeIsMovedAsideUnread) {
    const std::string valid = "{\"version\": 1, \"values\": {\"lang\": {\"int\": 5}}}";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* expected; // part of the logged error
        fs::file_type kept;
    };
    const Case cases[] = {
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0) << std::strerror(errno); },
         "expected a regular file, found a named pipe", fs::file_type::fifo},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "expected a regular file, found a folder",
         fs::file_type::directory},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "expected a regular file, found a character device", fs::file_type::symlink},
        {"200 MB of zeros after a valid store",
         [&](const fs::path& p) {
             std::ofstream(p, std::ios::binary) << valid;
             fs::resize_file(p, std::uintmax_t{200} << 20); // sparse: no 200 MB written
         },
         "it holds 209715200 bytes, more than the 67108864 a preferences store may", fs::file_type::regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : gametest::EntryNames(dir_))
            fs::remove_all(dir_ / name);
        c.make(File());
        LogCapture log;
        Prefs::Reload();

        EXPECT_FALSE(Prefs::HasKey("lang"));
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string message = log.Entries().at(0).text;
        EXPECT_NE(message.find(File().string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        const std::vector<std::string> names = gametest::EntryNames(dir_);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("prefs.json.corrupt-", 0), 0u) << names[0];
        EXPECT_NE(message.find(names[0]), std::string::npos) << message;
        EXPECT_EQ(fs::symlink_status(dir_ / names[0]).type(), c.kept) << "kept as it was";

        Prefs::SetInt("lang", 3);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("lang"), 3);
    }
}

TEST_F(PrefsTest, OnlyWhiteSpaceMayFollowTheStore) {
    std::ofstream(File(), std::ios::binary) << "{\"version\": 1, \"values\": {\"lang\": {\"int\": 5}}}\n \t\r\n";
    LogCapture log;
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("lang"), 5);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PrefsTest, AFailedSaveIsLoggedAndKeptPendingForTheNextSave) {
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("a", 2);
    // The data folder disappears and a file takes its place: no write can succeed.
    fs::remove_all(dir_);
    std::ofstream(dir_.string()) << "in the way";
    {
        LogCapture log;
        EXPECT_FALSE(Prefs::Save());
        EXPECT_TRUE(log.Contains(LogLevel::Error, File().string())) << (log.Entries().empty() ? "" : log.Entries()[0].text);
    }
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    EXPECT_EQ(Prefs::GetInt("a"), 2);
    fs::remove(dir_);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("a"), 2);
}

TEST_F(PrefsTest, TemporariesLeftByAKilledWriterAreRemovedOnLoad) {
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    std::ofstream(dir_ / "prefs.json.tmp-4242-0") << "{\"version\": 1, \"val";
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(gametest::EntryNames(dir_), std::vector<std::string>{"prefs.json"});
}

// ---- Crash safety --------------------------------------------------------------------------------
//
// A child process rewrites the store over and over while the parent kills it with SIGKILL. Write
// number j stores a complete, recognisable set (its number, a float, a 64 KB text, and a key only
// odd or only even sets have), so any mix of two writes, a cut-off file or an empty store shows.
// The child counts finished saves in shared memory: after a kill the file must hold exactly set
// `finished` or set `finished + 1` (killed after the rename, before counting).
//
// No clock decides anything: each round the parent waits, by that count, for a seeded number of
// finished writes (0 to 40), then spins a seeded number of steps, so the kill falls somewhere in
// the next write. Where exactly is up to the scheduler, but every assertion holds wherever it falls.
//
// A kill leaves the page cache intact, so what this checks is the write protocol, not the disk: the
// store lives on a memory file system when there is one, which keeps thousands of writes to a second
// or two. Deliberately heavy all the same: 200 forks and kills.

struct KillShared {
    std::atomic<long> finished;
};

void ApplySet(long j) {
    Prefs::DeleteAll();
    Prefs::SetInt("write", static_cast<int>(j));
    Prefs::SetFloat("ratio", static_cast<float>(j) * 0.25f);
    Prefs::SetString("text", std::string(64 * 1024, j % 2 ? 'B' : 'A') + std::to_string(j));
    if (j % 2)
        Prefs::SetString("odd", "yes");
    else
        Prefs::SetInt("even", static_cast<int>(j / 2));
}

// Empty when the store holds exactly set j; otherwise what differs.
std::string DiffersFromSet(long j) {
    std::string out;
    if (Prefs::GetInt("write", -1) != j) out += " write=" + std::to_string(Prefs::GetInt("write", -1));
    if (Bits(Prefs::GetFloat("ratio", -1.0f)) != Bits(static_cast<float>(j) * 0.25f)) out += " ratio";
    if (Prefs::GetString("text") != std::string(64 * 1024, j % 2 ? 'B' : 'A') + std::to_string(j)) out += " text";
    if (Prefs::HasKey("odd") != (j % 2 == 1) || Prefs::HasKey("even") != (j % 2 == 0)) out += " odd/even keys";
    if (j % 2 == 0 && Prefs::GetInt("even", -1) != j / 2) out += " even";
    return out;
}

[[noreturn]] void WriterChild(KillShared* shared, long from) {
    // No test macros here: this is a forked copy of the test process, and it ends only by the kill.
    for (long j = from + 1; j < from + 1000000; ++j) {
        ApplySet(j);
        if (!Prefs::Save()) _exit(3);
        shared->finished.store(j);
    }
    _exit(4);
}

TEST_F(PrefsTest, KilledWritersNeverLeaveATornOrEmptyStore) {
    char tmpl[] = "/dev/shm/nibu-prefs-kill-XXXXXX";
    fs::path killDir = dir_ / "kill";
    if (mkdtemp(tmpl)) killDir = tmpl;
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{killDir};
    Device::SetPersistentDataPath(killDir.string());
    Prefs::Reload();

    LogCapture log; // also keeps a child's messages off stderr
    ApplySet(0);
    ASSERT_TRUE(Prefs::Save());

    void* mem = mmap(nullptr, sizeof(KillShared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    auto* shared = new (mem) KillShared{};

    std::mt19937 rng(20261227);
    std::uniform_int_distribution<long> writesBeforeKill(0, 40);
    std::uniform_int_distribution<long> spinBeforeKill(0, 200000);
    long current = 0, advanced = 0, midWrite = 0;
    const int rounds = 200;
    for (int round = 0; round < rounds; ++round) {
        shared->finished.store(current);
        const long target = current + writesBeforeKill(rng);
        const long spin = spinBeforeKill(rng);
        pid_t pid = fork();
        ASSERT_GE(pid, 0) << std::strerror(errno);
        if (pid == 0) WriterChild(shared, current);

        int status = 0;
        pid_t ended = 0;
        while (shared->finished.load() < target && (ended = waitpid(pid, &status, WNOHANG)) == 0)
            sched_yield();
        ASSERT_EQ(ended, 0) << "the writer ended on its own (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
        [[maybe_unused]] volatile long sink = 0; // the spin is work, not a wait on the clock
        for (long step = 0; step < spin; ++step)
            sink = step;
        kill(pid, SIGKILL);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";

        const long finished = shared->finished.load();
        Prefs::Reload();
        ASSERT_TRUE(Prefs::HasKey("write")) << "round " << round << ": empty store after a kill";
        const long found = Prefs::GetInt("write", -1);
        ASSERT_TRUE(found == finished || found == finished + 1)
            << "round " << round << ": the file holds write " << found << ", expected " << finished << " or " << finished + 1;
        ASSERT_EQ(DiffersFromSet(found), "") << "round " << round << ": torn store";
        midWrite += found == finished + 1;
        advanced += found != current;
        current = found;
    }
    munmap(mem, sizeof(KillShared));

    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(gametest::EntryNames(killDir), std::vector<std::string>{"prefs.json"})
        << "no corrupt store kept, no temporary left after a load";
    // The writer must actually have been caught at work, or the test proves nothing.
    EXPECT_GT(advanced, rounds / 4) << "the writer rarely got to write";
    RecordProperty("kills", rounds);
    RecordProperty("writes_seen", static_cast<int>(current));
    std::printf("[ kills    ] %d kills, %ld writes, %ld rounds advanced, %ld caught between rename and count\n", rounds, current,
                advanced, midWrite);
}

} // namespace
