/*
 * Tests writing a file as a whole or not at all, reading it back, and sweeping up temporaries left
 * by earlier writes. Each test works in its own temporary folder and judges the result by the
 * bytes on disk, the folder's listing and the error text. The failure test runs a table of
 * arranged obstacles, each stopping the write at a different stage, and holds all of them to the
 * same checks. It changes process-wide limits and folder permissions on the way, which have to be
 * put back before the next case.
 */
#include "platform/AtomicFile.h"

#include "support/GameFixture.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::AtomicFile;

constexpr auto& Slurp = gametest::ReadBytes;
constexpr auto& Spit = gametest::WriteBytes;
constexpr auto& Names = gametest::EntryNames;

// An empty folder per test (no data folder in it: the tests list what they leave behind).
class AtomicFileTest : public gametest::GameFixture {
  protected:
    AtomicFileTest() : GameFixture({.dataFolder = false}) {}

    const fs::path dir_ = TempDir();
};

TEST_F(AtomicFileTest, WritesCreatesFoldersAndReplacesExactly) {
    const fs::path target = dir_ / "a" / "b" / "savedGames.gd";
    // The explicit length is needed because the first byte is zero; without it the string would
    // end there and be empty.
    std::string binary("\0\x01\xff\n\r\x7f", 6);
    binary += std::string(200000, 'x');
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(target.string(), binary, &error)) << error;
    EXPECT_EQ(Slurp(target), binary);

    // Far shorter than the 200,006 bytes already there, so any old tail left in place would show
    // in the read below.
    ASSERT_TRUE(AtomicFile::Write(target.string(), "short", &error)) << error;
    std::string read;
    ASSERT_TRUE(AtomicFile::ReadAll(target.string(), read, &error)) << error;
    EXPECT_EQ(read, "short");
    ASSERT_TRUE(AtomicFile::Write(target.string(), "", &error)) << error;
    EXPECT_EQ(fs::file_size(target), 0u);
    EXPECT_EQ(Names(target.parent_path()), std::vector<std::string>{"savedGames.gd"}) << "a temporary was left behind";
}

// Every failure leaves the old contents and no temporary, and the error names the file.
TEST_F(AtomicFileTest, FailuresKeepTheOldFileAndRemoveTheTemporary) {
    struct Case {
        const char* name;
        std::function<std::string(const fs::path& dir)> arrange; // returns the path to write; may skip
        std::string bytes;
        const char* reason; // part of the error
    };
    const std::string big(1 << 20, 'n');
    const Case cases[] = {
        {"parent is a file",
         [](const fs::path& d) {
             // A regular file stands where the parent folder should be. The listing check at the
             // end of the loop is skipped for this case, as there is no folder to list.
             Spit(d / "blocker", "old");
             return (d / "blocker" / "prefs.json").string();
         },
         "new", "creating the folder"},
        {"target is a folder",
         [](const fs::path& d) {
             // A file cannot be renamed over a folder, so the write gets as far as its last step
             // and has a complete temporary to remove.
             fs::create_directories(d / "prefs.json" / "inside");
             return (d / "prefs.json").string();
         },
         "new", "renaming"},
        {"the disk refuses the bytes (file size limit)",
         [](const fs::path& d) {
             Spit(d / "prefs.json", "old");
             return (d / "prefs.json").string();
         },
         big, "writing the temporary file"},
        {"folder not writable",
         [](const fs::path& d) {
             // Permission bits do not stop root, so the empty path tells the loop to skip this
             // case.
             if (geteuid() == 0) return std::string(); // root writes anyway; the other cases still run
             Spit(d / "prefs.json", "old");
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
             return (d / "prefs.json").string();
         },
         "new", "creating the temporary file"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path d = dir_ / std::to_string(index++);
        fs::create_directories(d);
        const std::string path = c.arrange(d);
        if (path.empty()) continue;
        const bool hadOld = fs::is_regular_file(path);

        std::string error;
        bool ok;
        // The body's size is what marks the case to run under the limit; another case with a body
        // of exactly 1 MiB would run under it too.
        if (c.bytes.size() == big.size()) {
            // A soft file-size limit makes write() fail with EFBIG instead of filling the disk.
            struct rlimit old {};
            getrlimit(RLIMIT_FSIZE, &old);
            struct rlimit small = old;
            // Only the soft limit is lowered, because a process without privileges may raise that
            // again up to the hard limit.
            small.rlim_cur = 4096;
            // The default action of SIGXFSZ ends the process. It is ignored before the limit drops
            // and restored after the limit is back, so the write returns an error instead.
            auto previous = std::signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &small);
            ok = AtomicFile::Write(path, c.bytes, &error);
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, previous);
        } else {
            ok = AtomicFile::Write(path, c.bytes, &error);
        }
        // Gives the owner write access again, without which the entries of the read-only folder
        // could not be deleted afterwards.
        fs::permissions(d, fs::perms::owner_all, fs::perm_options::add);
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        if (hadOld) {
            EXPECT_EQ(Slurp(path), "old");
        }
        // The error code overload reports a parent that cannot be examined as false instead of
        // throwing.
        std::error_code ec;
        if (fs::is_directory(fs::path(path).parent_path(), ec)) {
            for (const std::string& name : Names(fs::path(path).parent_path())) {
                EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "temporary left: " << name;
            }
        }
    }
}

TEST_F(AtomicFileTest, ReadAllReportsWhatIsWrong) {
    std::string out = "unchanged", error;
    EXPECT_FALSE(AtomicFile::ReadAll((dir_ / "missing.json").string(), out, &error));
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
    EXPECT_EQ(out, "unchanged");
    EXPECT_FALSE(AtomicFile::ReadAll(dir_.string(), out, &error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    EXPECT_EQ(out, "unchanged");

    // A huge (here sparse) file at a player-data path is refused, not read into memory.
    const fs::path huge = dir_ / "savedGames.gd";
    // The file has to exist before it can be resized. Growing it to 1 TiB sets its length without
    // writing that much data.
    std::ofstream(huge).close();
    fs::resize_file(huge, std::uintmax_t{1} << 40);
    EXPECT_FALSE(AtomicFile::ReadAll(huge.string(), out, &error));
    EXPECT_NE(error.find("savedGames.gd"), std::string::npos) << error;
    EXPECT_NE(error.find("more than"), std::string::npos) << error;
    EXPECT_EQ(out, "unchanged");
}

TEST_F(AtomicFileTest, StaleTemporariesOfOneFileAreRemovedAndNothingElse) {
    for (const char* name : {"prefs.json", "prefs.json.tmp-123-0", "prefs.json.tmp-9-77", "other.json.tmp-1-1", "prefs.json.tmpx",
                             "prefs.json.corrupt-20261227T000000Z"})
        Spit(dir_ / name, name);
    // Two names match, the ones with this file's name, then ".tmp-" and two numbers. The rest
    // stay: another file's temporary, a name without the dash after "tmp", and a corrupt copy.
    EXPECT_EQ(AtomicFile::RemoveStaleTemporaries((dir_ / "prefs.json").string()), 2);
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"other.json.tmp-1-1", "prefs.json", "prefs.json.corrupt-20261227T000000Z",
                                                     "prefs.json.tmpx"}));
}

} // namespace
