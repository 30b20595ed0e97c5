// Save persistence in a temporary data folder with a manual clock: when a save rewrites the JSON
// copy, the tutorial gate, the load's fallbacks (and that nothing unreadable is destroyed), the
// wipe, the date-times brought back from their mirrors, the cloud text, and a writer killed at
// random moments.

#include "core/SaveManager.h"

#include "core/GameArchive.h"
#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Nrbf.h"
#include "platform/Prefs.h"
#include "platform/SceneManager.h"
#include "support/GameFixture.h"
#include "tests/core/SaveRecordDump.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::DateTime;
using engine::LogLevel;
using engine::Prefs;
using Save = GameManager::Save;

// Both the clock of the fixture and the stamp below rest on this moment, so the two must be
// changed together.
const DateTime kNow = savetest::At(2026, 12, 27, 8, 30, 0);
constexpr const char* kStamp = "20261227-083000"; // kNow in the names of moved-aside files
// OA dates of these years lie between 32768 and 65536, where neighbouring floats are 1/256 day, or
// 5.625 minutes, apart. Rounding to the nearest is off by half a step, about 2.8 minutes.
constexpr double kFloatMirrorMinutes = 2.8;       // a float OA date resolves 1/256 day
// A double of the same size resolves far below a millisecond, so this bound only leaves room for
// rounding.
constexpr double kDoubleMirrorMs = 1.0;

/// A record that saves when not forced (past the tutorial), told apart by its carrots.
Save Record(int carrots, int diaryEntries = -1) {
    Save s;
    // Unforced saves are written from progress 5 on. With a lower value the tests that call
    // SaveGame(false) would find nothing on disk.
    s.tutorialProgress = 5;
    s.carrots = carrots;
    // A negative count leaves the list absent, while 0 makes a list that is present but empty. The
    // rewrite table needs both forms, because they are stored differently.
    if (diaryEntries >= 0) {
        s.diarySaves.emplace();
        for (int i = 0; i < diaryEntries; ++i)
            s.diarySaves->push_back(DiaryPage::DiarySave{i, 37, kNow, 0, false, false});
    }
    return s;
}

// Gives the exact text a rewritten preference must hold, so tests can compare whole strings
// instead of single fields.
std::string JsonOf(const Save& s) {
    return engine::json::ToJsonText(s);
}

class SaveManagerTest : public gametest::GameFixture {
  public:
    SaveManagerTest() : GameFixture({.clock = kNow}) {}
    void SetUp() override { UseFolder(DataDir()); }

    /// A fresh data folder (the persistence tests' tables take one per case).
    void UseFolder(const fs::path& dir) {
        fs::create_directories(dir);
        dir_ = dir;
        // The path must be set before the reload, because the preference store lives in this
        // folder as prefs.json. The reload then drops the values held in memory from the previous
        // folder.
        engine::Device::SetPersistentDataPath(dir.string());
        Prefs::Reload();
        // The live record is static and would otherwise carry over from one table case to the
        // next.
        SaveManager::save = Save{};
    }

    fs::path FilePath() const { return dir_ / "savedGames.gd"; }
    void WriteFile(const std::string& bytes) { ASSERT_TRUE(engine::AtomicFile::Write(FilePath().string(), bytes)); }
    // Gives nullopt both when the file is missing and when it does not read as a Save, so a test
    // asserts the result before relying on its contents.
    std::optional<Save> FileRecord() const {
        Save s;
        std::string error;
        if (!fs::exists(FilePath()) || !engine::nrbf::Read(gametest::ReadBytes(FilePath()), s, &error)) return std::nullopt;
        return s;
    }
    /// Files of the data folder other than the preference store and the save file.
    std::vector<std::string> OtherFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name != "prefs.json" && name != "savedGames.gd") names.push_back(name);
        }
        // Directory iteration has no set order. Sorting lets the tests compare against a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Each call makes a new object with its own receiver, which the test of competing receivers
    // uses to make two.
    GameArchive& MakeArchive() { return *engine::GameObject::Create("GameArchive").AddComponent<GameArchive>(); }

    // Lives as long as the fixture. Table tests open a capture of their own for each case, so
    // messages of earlier cases do not count.
    engine::LogCapture log_;
    // Keeps the starting folder while dir_ moves, so the case folders become siblings instead of
    // nesting in each other.
    const fs::path root_ = DataDir();
    fs::path dir_;
};

// --- saving ---------------------------------------------------------------------------------

TEST_F(SaveManagerTest, RewriteDecisionForTheJsonCopy) {
    // What the preference "save" holds before the save under test runs.
    enum class Stored {
        None,
        Marker,
        Copy,
        CopyWithoutDiary,
        Unparseable
    };
    struct Case {
        const char* name;
        Stored stored;
        int storedEntries;
        bool force;
        int liveEntries; // -1: the live record has no diary list
        bool rewritten;
    };
    // An unforced save leaves the copy alone in one situation: the copy parses and holds more
    // diary entries than the live record. Stored 3 against live 2 keeps the copy, 3 against 3 or 4
    // rewrites it. An absent list counts as 0, so 3 against no list also keeps it. Forcing skips
    // the comparison, and text that does not parse has no count to compare.
    const Case cases[] = {
        {"no preference, live without a diary list", Stored::None, 0, false, -1, true},
        {"forced over a copy with more entries", Stored::Copy, 3, true, 2, true},
        {"the newSave marker", Stored::Marker, 0, false, -1, true},
        {"stored 3, live 2", Stored::Copy, 3, false, 2, false},
        {"stored 3, live 3", Stored::Copy, 3, false, 3, true},
        {"stored 3, live 4", Stored::Copy, 3, false, 4, true},
        {"stored 3, live without a diary list", Stored::Copy, 3, false, -1, false},
        {"stored without a diary list, live with an empty one", Stored::CopyWithoutDiary, 0, false, 0, true},
        // A missing list holds 0 entries: 0 against 0 rewrites, or the copy would keep the first save for good.
        {"stored without a diary list, live without one", Stored::CopyWithoutDiary, 0, false, -1, true},
        {"stored with an empty list, live without one", Stored::Copy, 0, false, -1, true},
        {"stored copy does not parse, live 2", Stored::Unparseable, 0, false, 2, true},
        {"stored copy does not parse, live without a diary list", Stored::Unparseable, 0, false, -1, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseFolder(root_ / std::to_string(n++));
        // Cut off in the middle of a literal, so it starts like a real record but cannot parse.
        const std::string garbage = "{\"carrots\": 1, \"diarySaves\": [tru";
        std::string stored;
        switch (c.stored) {
        case Stored::None:
            break;
        case Stored::Marker:
            stored = "newSave";
            break;
        case Stored::Copy:
            // The stored record has -3 carrots and the live one 700. The two texts therefore
            // differ even with equal diary counts, and a missing rewrite shows.
            stored = JsonOf(Record(-3, c.storedEntries));
            break;
        case Stored::CopyWithoutDiary:
            stored = JsonOf(Record(-3));
            break;
        case Stored::Unparseable:
            stored = garbage;
            break;
        }
        if (c.stored != Stored::None) Prefs::SetString("save", stored);

        SaveManager::save = Record(700, c.liveEntries);
        engine::LogCapture log;
        SaveManager::SaveGame(c.force);

        if (c.rewritten)
            EXPECT_EQ(Prefs::GetString("save"), JsonOf(SaveManager::save));
        else
            EXPECT_EQ(Prefs::GetString("save"), stored);
        // The file is written every time.
        const std::optional<Save> file = FileRecord();
        // Asserted, not expected, because the next line dereferences the optional. The file must
        // hold the live record even in the cases where the JSON copy was kept.
        ASSERT_TRUE(file);
        EXPECT_EQ(file->carrots, 700);

        // The copy is overwritten in these cases, so its old text must first reach a file of its
        // own. The check compares it byte for byte with what was stored.
        if (c.stored == Stored::Unparseable) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, "does not parse"));
            // The message leads to the copy: the preference and the file that holds it.
            EXPECT_TRUE(
                log.Contains(LogLevel::Error, "JSON copy (preference \"save\" in " + (dir_ / "prefs.json").string() + ")"));
            const std::string aside = std::string("save-pref.unreadable-") + kStamp + ".json";
            EXPECT_EQ(OtherFiles(), std::vector<std::string>{aside});
            EXPECT_EQ(gametest::ReadBytes(dir_ / aside), garbage);
        } else {
            // Keeping a copy with more entries is a normal outcome, so it logs no error and moves
            // nothing aside.
            EXPECT_EQ(log.Count(LogLevel::Error), 0u);
            EXPECT_TRUE(OtherFiles().empty());
        }
    }
}

// Until a player has a diary entry the record has no diary list; every save must still reach the
// JSON copy, or a fallback load goes back to the first save.
TEST_F(SaveManagerTest, SavesWithoutADiaryListKeepTheJsonCopyCurrent) {
    // No save here has a diary list, so each one compares 0 stored entries with 0 live ones. If a
    // tie did not rewrite, the copy would stay at 100.
    for (int carrots : {100, 200, 300}) {
        SaveManager::save = Record(carrots);
        SaveManager::SaveGame();
    }
    // Without the binary the load has to use the JSON copy. The reload and the cleared record make
    // sure that 300 comes from disk and not from memory.
    fs::remove(FilePath());
    Prefs::Reload();
    SaveManager::save = Save{};
    SaveManager::LoadGame();
    EXPECT_EQ(SaveManager::save.carrots, 300);
}

TEST_F(SaveManagerTest, UnforcedSavesWaitForTheTutorialToPassStepFour) {
    for (int progress = 0; progress <= 5; ++progress) {
        for (bool force : {false, true}) {
            SCOPED_TRACE("progress " + std::to_string(progress) + (force ? ", forced" : ", unforced"));
            UseFolder(root_ / (std::to_string(progress) + (force ? "f" : "u")));
            SaveManager::save = Record(10);
            // Replaces the 5 that Record sets, so each of the values 0 to 5 meets the gate.
            SaveManager::save.tutorialProgress = progress;
            engine::LogCapture log;
            SaveManager::SaveGame(force);
            // Progress 4 still blocks an unforced save and 5 lets it through, while a forced save
            // writes even at 0. File, preference and log line must agree, so a blocked save leaves
            // no trace of any kind.
            const bool writes = force || progress > 4;
            EXPECT_EQ(fs::exists(FilePath()), writes);
            EXPECT_EQ(Prefs::HasKey("save"), writes);
            EXPECT_EQ(log.Contains(LogLevel::Info, "Cloud Save - Saving game..."), writes);
        }
    }
}

TEST_F(SaveManagerTest, SaveFileIsReplacedWholeAndTheCopyIsOnDisk) {
    SaveManager::save = Record(1, 0);
    SaveManager::SaveGame(false);
    SaveManager::save = Record(2, 0);
    SaveManager::SaveGame(false);
    EXPECT_EQ(FileRecord()->carrots, 2);
    // Nothing is left beside the file, and the copy survives the process (it is flushed).
    EXPECT_TRUE(OtherFiles().empty());
    Prefs::Reload();
    EXPECT_EQ(SaveManager::GetJSONRaw().carrots, 2);
}

TEST_F(SaveManagerTest, AFailedFileWriteIsLoggedAndTheSaveGoesOn) {
    fs::create_directories(FilePath()); // a folder where the file should be: the rename fails
    SaveManager::save = Record(5);
    engine::LogCapture log;
    SaveManager::SaveGame(false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cloud Save - Save binary failed!"));
    // The JSON copy is written although the binary failed, so the progress of this save still
    // exists in one place.
    EXPECT_EQ(Prefs::GetString("save"), JsonOf(SaveManager::save));
    EXPECT_TRUE(fs::is_directory(FilePath()));
}

TEST_F(SaveManagerTest, PreprocessCopiesTheCacheAndWritesMirrors) {
    engine::GameObject& holder = engine::GameObject::Create("GameManager");
    holder.SetActive(false); // never wakes, so it loads no save
    GameManager* gm = holder.AddComponent<GameManager>();
    GameManager::Characters zuvi;
    zuvi.name = "Zuvi";
    zuvi.friendShiplevel = 80;
    zuvi.virginBroke = true;
    // Set in the cache to show that it stays out of the saved character: the saved field must come
    // back absent, not as an empty list.
    zuvi.conditionsFulfilled = {"not carried"};
    zuvi.conditions = {{"gift", 46000.5f, 2}};
    zuvi.lastTalkDate = savetest::At(2026, 12, 26, 12, 0, 0);
    // The second, default character shows that an entry is written for each cached character,
    // including one that has no data.
    gm->_Characters = {zuvi, GameManager::Characters{}};
    // PreprocessSave reads the characters through the shared instance. The holder is inactive and
    // does not claim that place itself, so the test does it.
    GameManager::instance.Claim(gm);

    SaveManager::save = Record(1, 1);
    SaveManager::save.diarySaves->front().dateAchieved = savetest::At(2026, 12, 20, 12, 0, 0);
    SaveManager::PreprocessSave();
    // The instance is given up before the second PreprocessSave below, which therefore runs
    // without a manager.
    GameManager::instance.Clear();

    const Save& s = SaveManager::save;
    // Record leaves stats absent, so these are the starting values PreprocessSave fills in. The
    // end of the test shows that an existing list, even a shorter one, is not replaced.
    EXPECT_EQ(s.stats, (std::vector<int>{5, 1, 1, 1, 1, 1, 1, 20}));
    EXPECT_EQ(s.AwayTime, kNow);
    // Exact equality holds although the float is coarse, because both sides make the same
    // conversion from the same moment.
    EXPECT_EQ(s.awayTimeOA, kNow.ToOADateFloat());
    EXPECT_EQ(s.diarySaves->front().dateAchievedOA, savetest::At(2026, 12, 20, 12, 0, 0).ToOADateFloat());
    ASSERT_TRUE(s.charSave);
    ASSERT_EQ(s.charSave->size(), 2u);
    const auto& c = s.charSave->front();
    EXPECT_EQ(c.name, "Zuvi");
    EXPECT_EQ(c.friendshipLevel, 80);
    EXPECT_TRUE(c.virginBroke);
    EXPECT_FALSE(c.conditionsFulfilled);
    ASSERT_TRUE(c.conditions);
    // Compared as dumped text, which covers the fields of every condition in one check.
    EXPECT_EQ(savetest::Dump(*c.conditions), savetest::Dump(zuvi.conditions));
    EXPECT_EQ(c.lastTalkOA, zuvi.lastTalkDate.ToOADateFloat());

    // stats already there are kept.
    SaveManager::save.stats = std::vector<int>{1, 2};
    SaveManager::PreprocessSave();
    EXPECT_EQ(SaveManager::save.stats, (std::vector<int>{1, 2}));
}

// --- loading --------------------------------------------------------------------------------

TEST_F(SaveManagerTest, LoadFallsBackInOrderAndDestroysNothing) {
    const std::string unreadable = "not a save file";
    const std::string unparseable = "{\"carrots\": ";
    const std::string fileAside = std::string("savedGames.gd.unreadable-") + kStamp;
    const std::string copyAside = std::string("save-pref.unreadable-") + kStamp + ".json";
    struct Case {
        const char* name;
        std::function<void(SaveManagerTest&)> setup;
        int carrots; // 500: a new game
        // Must be in sorted order, since OtherFiles sorts. The preference's name comes before the
        // file's because '-' sorts before 'd'.
        std::vector<std::string> aside;
        // Null means that the case makes no claim about the log.
        const char* logged;
    };
    // A readable binary wins. If there is no binary, the cloud archive is tried, then the JSON
    // copy, then a new game. If a binary is there but cannot be used, it is moved aside and the
    // load goes to the JSON copy without asking the cloud. The carrots name the source: 111 the
    // binary, 222 the copy, 333 the cloud, 500 a new game.
    const std::vector<Case> cases = {
        {"binary ok",
         [](SaveManagerTest& t) {
             t.WriteFile(engine::nrbf::Write(Record(111)));
             Prefs::SetString("save", JsonOf(Record(222)));
         },
         111,
         {},
         "loading from binary"},
        {"binary of another type: the JSON copy, not the cloud",
         [](SaveManagerTest& t) {
             // A well-formed stream that holds another type. Reading must fail on the type as
             // well, or the load would accept a record that is not a save.
             t.WriteFile(engine::nrbf::Write(GameManager::InventoryItem{"Carrot", 1}));
             Prefs::SetString("save", JsonOf(Record(222)));
             t.MakeArchive().cloudData.gameArchive = JsonOf(Record(333));
         },
         222,
         {fileAside},
         "Cloud Save - local save failed to load"},
        {"binary unreadable, no JSON copy: a new game",
         [&](SaveManagerTest& t) { t.WriteFile(unreadable); },
         500,
         {fileAside},
         "could not be read"},
        {"binary unreadable, JSON copy does not parse: a new game",
         [&](SaveManagerTest& t) {
             t.WriteFile(unreadable);
             Prefs::SetString("save", unparseable);
         },
         500,
         {copyAside, fileAside},
         "does not parse"},
        {"no binary, the newSave marker: a new game",
         [](SaveManagerTest&) { Prefs::SetString("save", "newSave"); },
         500,
         {},
         nullptr},
        {"no binary, JSON copy",
         [](SaveManagerTest&) { Prefs::SetString("save", JsonOf(Record(222))); },
         222,
         {},
         "loading from preferences"},
        {"no binary, cloud archive before the JSON copy",
         [](SaveManagerTest& t) {
             Prefs::SetString("save", JsonOf(Record(222)));
             // Takes the path of a real reply: the text is converted by CloudText, wrapped in an
             // object and turned back by the receiver. The other cloud cases set the field
             // directly.
             t.MakeArchive().onCallBack(
                 0, engine::json::TreeText(engine::json::Tree{{"gameArchive", SaveManager::CloudText(JsonOf(Record(333)))}}));
         },
         333,
         {},
         nullptr},
        {"no binary, cloud archive does not parse: the JSON copy",
         [&](SaveManagerTest& t) {
             Prefs::SetString("save", JsonOf(Record(222)));
             // An archive that does not parse is logged and passed over. It has no place in the
             // data folder, so nothing is moved aside.
             t.MakeArchive().cloudData.gameArchive = unparseable;
         },
         222,
         {},
         "CloudLoad exception:"},
        {"no binary, JSON copy does not parse: a new game",
         [&](SaveManagerTest&) { Prefs::SetString("save", unparseable); },
         500,
         {copyAside},
         "does not parse"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left in the engine. A receiver still holding its archive
        // would otherwise answer for a later case that has no binary and expects the JSON copy.
        engine::Engine::Reset();
        UseFolder(root_ / std::to_string(n++));
        c.setup(*this);
        // Both sources are read before the load, because the load may move them away. The
        // comparison at the end of the loop needs their original bytes.
        const std::string fileBefore = fs::exists(FilePath()) ? gametest::ReadBytes(FilePath()) : std::string();
        const std::string copyBefore = Prefs::GetString("save");
        engine::LogCapture log;

        // Existence says nothing about content. It is true here even in the cases where neither
        // source can be read and a new game starts.
        ASSERT_TRUE(SaveManager::SaveExists());
        SaveManager::LoadGame();

        const Save& s = SaveManager::save;
        EXPECT_EQ(s.carrots, c.carrots);
        if (c.carrots == 500) {
            EXPECT_EQ(s.tutorialProgress, 0);
            EXPECT_EQ(s.currentActivity, 37);
        }
        EXPECT_TRUE(s.stats); // PostProcessSave
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        // The whole list is compared, so a case with an empty one also proves that a healthy or
        // merely skipped source stays where it is.
        EXPECT_EQ(OtherFiles(), c.aside);
        // What was moved aside is what was there, byte for byte, and it is gone from its place.
        for (const std::string& name : c.aside) {
            if (name == fileAside) {
                EXPECT_EQ(gametest::ReadBytes(dir_ / name), fileBefore);
                EXPECT_FALSE(fs::exists(FilePath()));
            } else {
                EXPECT_EQ(gametest::ReadBytes(dir_ / name), copyBefore);
                EXPECT_FALSE(Prefs::HasKey("save"));
            }
        }
    }
}

// A named pipe in the save file's place once held the load forever, waiting for a writer. It is an
// unreadable save file like any other: kept aside as it is, and the JSON copy loaded.
TEST_F(SaveManagerTest, ASaveFileThatIsNotARegularFileIsMovedAsideAndTheCopyLoaded) {
    ASSERT_EQ(mkfifo(FilePath().c_str(), 0600), 0) << std::strerror(errno);
    Prefs::SetString("save", JsonOf(Record(222)));
    engine::LogCapture log;
    // A pipe counts as an existing save, so the load does try it and has to cope with it.
    ASSERT_TRUE(SaveManager::SaveExists());
    SaveManager::LoadGame();

    EXPECT_EQ(SaveManager::save.carrots, 222);
    // The path appears twice because the load's message wraps that of the reader, which names the
    // file as well.
    EXPECT_TRUE(log.Contains(LogLevel::Error, FilePath().string() + " could not be read: cannot read " + FilePath().string() +
                                                  ": expected a regular file, found a named pipe"));
    const std::string aside = std::string("savedGames.gd.unreadable-") + kStamp;
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{aside});
    // The type is read from the entry without opening it, as opening a pipe could wait for a
    // writer. Still finding a pipe shows that it was renamed, not copied.
    EXPECT_EQ(fs::symlink_status(dir_ / aside).type(), fs::file_type::fifo);
    EXPECT_FALSE(fs::exists(FilePath()));
}

TEST_F(SaveManagerTest, NewGameFromTheMarkerSavesNothingUntilTheTutorialPassesStepFour) {
    Prefs::SetString("save", "newSave");
    SaveManager::LoadGame();
    EXPECT_EQ(SaveManager::save.carrots, 500);
    // A new game starts at tutorial progress 0, so this save is held back and the marker must
    // survive. Starting the game again then leads to a new game once more.
    SaveManager::SaveGame(false);
    EXPECT_FALSE(fs::exists(FilePath()));
    EXPECT_EQ(Prefs::GetString("save"), "newSave");

    SaveManager::save.tutorialProgress = 5;
    SaveManager::SaveGame(false);
    EXPECT_EQ(FileRecord()->carrots, 500);
    EXPECT_EQ(Prefs::GetString("save"), JsonOf(SaveManager::save));
}

TEST_F(SaveManagerTest, WipeLeavesOnlyTheMarkerOnDisk) {
    // An unrelated preference, there to show that the wipe clears the whole store and not just the
    // save.
    Prefs::SetInt("lang", 5);
    SaveManager::save = Record(42);
    SaveManager::SaveGame(false);
    ASSERT_TRUE(fs::exists(FilePath()));

    SaveManager::WipeData();
    EXPECT_FALSE(fs::exists(FilePath()));
    // Reads the store back from disk, so the checks below cover what a restarted game would find
    // and not just what is in memory.
    Prefs::Reload();
    ASSERT_EQ(Prefs::All().size(), 1u);
    EXPECT_EQ(Prefs::GetString("save"), "newSave");

    // Play goes on after the wipe: the marker loads as a new game, and once the tutorial is passed
    // both the file and the copy are written again.
    SaveManager::LoadGame();
    EXPECT_EQ(SaveManager::save.carrots, 500);
    SaveManager::save.tutorialProgress = 5;
    SaveManager::SaveGame(false);
    EXPECT_TRUE(FileRecord());
    EXPECT_EQ(SaveManager::GetJSONRaw().carrots, 500);
}

TEST_F(SaveManagerTest, JsonLoadBringsDateTimesBackFromTheirMirrors) {
    // The moments include the last and the first millisecond of a day, where rounding can cross
    // midnight, and a later year with an uneven time of day.
    const DateTime times[] = {savetest::At(2026, 12, 27, 12, 0, 0), savetest::At(2026, 6, 30, 23, 59, 59, 999),
                              savetest::At(2026, 1, 1, 0, 0, 0, 1), savetest::At(2031, 3, 14, 6, 33, 17, 250)};
    for (const DateTime when : times) {
        SCOPED_TRACE(when.Format("o"));
        engine::Engine::Reset();
        UseFolder(root_ / std::to_string(when.Ticks()));
        Save s = Record(1);
        // Every writer stamps the date and its mirror together (the away time is the save's own).
        s.CarrotStartTime = when, s.carrotStartOA = when.ToOADate();
        // Carrot start, free carrots and fishing have double mirrors and come back to the
        // millisecond. The fields mirrored with ToOADateFloat come back to within about 2.8
        // minutes, which is why two tolerances are checked below.
        s.GameStartTime = when, s.gameStartOA = when.ToOADateFloat();
        s.activityStartTime = when, s.activityStartOA = when.ToOADateFloat();
        s.travelStartTime = when, s.travelTimeOA = when.ToOADateFloat();
        s.FreeCarrotsShopTime = when, s.freeCarrotsShopOA = when.ToOADate();
        s.fishLastDate = when, s.fishLastDateOA = when.ToOADate();
        s.vipDateTime = when, s.vipDateTimeOA = when.ToOADateFloat();
        // This date, the subscription date and the photo date have no mirror, so a load from JSON
        // cannot restore them.
        s.ShopStartTime = when;
        s.CarrotsShopSuscription = when;
        s.photoSaves = engine::List<PhotoPage::PhotoSave>{{when, "a.png"}};
        s.savedSleep = engine::List<CubicleSleepTime::SleepSave>{{"stamped", when, when.ToOADateFloat()}, {"never", {}, 0}};
        SaveManager::save = s;
        SaveManager::SaveGame(false);
        // The binary would be preferred, so it is removed to force the load through the JSON copy
        // and its mirrors.
        fs::remove(FilePath());
        SaveManager::save = Save{};

        SaveManager::LoadGame();
        const Save& r = SaveManager::save;
        auto minutes = [](DateTime a, DateTime b) { return std::abs((a - b).TotalMinutes()); };
        auto ms = [](DateTime a, DateTime b) { return std::abs((a - b).TotalMilliseconds()); };
        EXPECT_LE(minutes(r.GameStartTime, when), kFloatMirrorMinutes);
        EXPECT_LE(minutes(r.activityStartTime, when), kFloatMirrorMinutes);
        EXPECT_LE(minutes(r.travelStartTime, when), kFloatMirrorMinutes);
        EXPECT_LE(minutes(r.vipDateTime, when), kFloatMirrorMinutes);
        // Compared with the clock and not with the case's moment, because SaveGame stamps the away
        // time itself.
        EXPECT_LE(minutes(r.AwayTime, kNow), kFloatMirrorMinutes);
        EXPECT_LE(ms(r.CarrotStartTime, when), kDoubleMirrorMs);
        EXPECT_LE(ms(r.FreeCarrotsShopTime, when), kDoubleMirrorMs);
        EXPECT_LE(ms(r.fishLastDate, when), kDoubleMirrorMs);
        // No mirror: back as 0001-01-01.
        EXPECT_EQ(r.ShopStartTime, DateTime::MinValue);
        EXPECT_EQ(r.CarrotsShopSuscription, DateTime::MinValue);
        EXPECT_EQ(r.photoSaves->front().dateAchieved, DateTime::MinValue);
        // A named flag comes back from its mirror; one never stamped stays unset.
        EXPECT_LE(minutes(r.savedSleep->at(0).timeDone, when), kFloatMirrorMinutes);
        // A mirror of 0 means unset. Converted as an ordinary OA date it would give 30 December
        // 1899, and the flag would look as if it had once been stamped.
        EXPECT_EQ(r.savedSleep->at(1).timeDone, DateTime::MinValue);

        // The raw peek applies no mirror.
        const Save raw = SaveManager::GetJSONRaw();
        // GetJSONRaw returns the mirror as stored but leaves the date at its minimum. A caller
        // that needs the date has to convert the mirror or go through LoadGame.
        EXPECT_EQ(raw.CarrotStartTime, DateTime::MinValue);
        EXPECT_EQ(raw.carrotStartOA, when.ToOADate());
    }
}

TEST_F(SaveManagerTest, CloudTextHasEqualsForUnderscoresAndTheReceiverTurnsThemBack) {
    SaveManager::save = savetest::FullRecord();
    SaveManager::SaveGame(false);
    const std::string copy = Prefs::GetString("save");
    // These two conditions make the exchange reversible. Without an underscore the test would
    // prove nothing, and an equals sign already in the copy would come back as an underscore.
    ASSERT_NE(copy.find('_'), std::string::npos); // the copy keeps its underscores
    ASSERT_EQ(copy.find('='), std::string::npos);
    const std::string cloud = SaveManager::CloudText(copy);
    EXPECT_EQ(cloud.find('_'), std::string::npos);
    EXPECT_EQ(cloud.size(), copy.size());
    for (std::size_t i = 0; i < copy.size(); ++i) {
        EXPECT_EQ(cloud[i], copy[i] == '_' ? '=' : copy[i]) << "at " << i;
    }

    GameArchive& archive = MakeArchive();
    // The receiver turns the signs back when it stores the text, so the archive it holds equals
    // the local copy again.
    archive.onCallBack(0, engine::json::TreeText(engine::json::Tree{{"gameArchive", cloud}}));
    EXPECT_EQ(archive.cloudData.gameArchive, copy);
    // A reply that is not an archive leaves the stored one.
    archive.onCallBack(0, "[1, 2");
    // Two kinds of bad reply are covered: text that does not parse, and a valid object without the
    // expected key.
    archive.onCallBack(0, "{\"other\": 1}");
    EXPECT_EQ(archive.cloudData.gameArchive, copy);
}

TEST_F(SaveManagerTest, TheFirstArchiveReceiverIsKeptAndLaterOnesDestroyThemselves) {
    GameArchive& first = MakeArchive();
    // The reference turns false once its object is destroyed, so the test can ask about the second
    // receiver without touching a dead object.
    engine::Ref<engine::GameObject> second(&MakeArchive().gameObject());
    // The second receiver is gone after one tick. The first keeps the shared instance and sits in
    // the scene that outlives scene changes.
    engine::Engine::Tick(0.02f);
    EXPECT_EQ(GameArchive::instance, &first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(first.gameObject().scene() == engine::SceneManager::GetDontDestroyOnLoadScene());
}

TEST_F(SaveManagerTest, ExistenceTestsBothRunAndLog) {
    struct Case {
        bool file, pref;
    };
    int n = 0;
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.file ? "file" : "no file") + (c.pref ? ", copy" : ", no copy"));
        UseFolder(root_ / std::to_string(n++));
        if (c.file) WriteFile(engine::nrbf::Write(Record(1)));
        // The marker counts as a save too, although it holds no record.
        if (c.pref) Prefs::SetString("save", "newSave");
        engine::LogCapture log;
        // With both present, both log lines are expected. Joining the two tests with a
        // short-circuit would drop the second line.
        EXPECT_EQ(SaveManager::SaveExists(), c.file || c.pref);
        EXPECT_EQ(log.Contains("Cloud Save - Local binary save exists!"), c.file);
        EXPECT_EQ(log.Contains("Cloud Save - Preference save exists!"), c.pref);
        EXPECT_EQ(SaveManager::LocalSaveExists(), c.file || c.pref);
        EXPECT_FALSE(SaveManager::CloudSaveExists());
    }
}

TEST_F(SaveManagerTest, CloudStatusBookkeeping) {
    EXPECT_EQ(SaveManager::cloudStatus, SaveManager::CloudStatus::NONE);
    SaveManager::Init();
    EXPECT_TRUE(log_.Contains("Cloud Save - Init"));
    EXPECT_EQ(SaveManager::cloudStatus, SaveManager::CloudStatus::PENDING);
    SaveManager::Initialised(false);
    EXPECT_TRUE(log_.Contains("Cloud Save - Initialised, _success: False"));
    EXPECT_EQ(SaveManager::cloudStatus, SaveManager::CloudStatus::FAILED);
    // A later success replaces an earlier failure, so FAILED is not a final state.
    SaveManager::Initialised(true);
    EXPECT_TRUE(log_.Contains("Cloud Save - Initialised, _success: True"));
    EXPECT_EQ(SaveManager::cloudStatus, SaveManager::CloudStatus::INITIALISED);

    // The time is kept as a float OA date in the save record, hence the tolerance of minutes in
    // the next check.
    SaveManager::SetLastCloudSave(kNow);
    EXPECT_LE(std::abs((SaveManager::LastCloudSave() - kNow).TotalMinutes()), kFloatMirrorMinutes);
    // The reset must bring back both the static status and the static record, or one test would
    // leak into the next.
    engine::Engine::Reset();
    EXPECT_EQ(SaveManager::cloudStatus, SaveManager::CloudStatus::NONE);
    EXPECT_EQ(SaveManager::save.lastCloudSaveOA, 0.0f);
}

TEST_F(SaveManagerTest, Base64) {
    // Three bytes become four characters, and a shorter last group is filled up with '='. "fo" has
    // 16 bits, which take three characters and one '='. The Chinese word is nine bytes in UTF-8
    // and so gives twelve characters without padding.
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"},
                                                           {"胡萝卜", "6IOh6JCd5Y2c"}};
    for (const auto& [text, base64] : vectors) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SaveManager::Base64Encode(text), base64);
        EXPECT_EQ(SaveManager::Base64Decode(base64), text);
    }
    // A line break inside the text is skipped and does not count towards a group.
    EXPECT_EQ(SaveManager::Base64Decode("Zm9v\nYmFy"), "foobar");
    // In order: a group that is too short, a character outside the alphabet, too much padding, and
    // padding at the start.
    for (const char* bad : {"Zm9", "Zm9v!A==", "Z===", "=m9v"}) {
        SCOPED_TRACE(bad);
        engine::LogCapture log;
        // The empty result is also what valid empty input gives. Only the logged error tells the
        // two apart.
        EXPECT_EQ(SaveManager::Base64Decode(bad), "");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Base64Decode"));
    }
}

// Deliberately heavy (about 100 forks; a few seconds): a process killed at any moment of a save
// leaves a file that loads, holding either the record before that save or the one after it.
TEST_F(SaveManagerTest, AKilledWriterNeverLeavesASaveThatFailsToLoad) {
    Save base = savetest::FullRecord();
    // Past the gate, so the unforced saves of the child really write. Carrots and deaths start at
    // 0, which already fits the rule deaths = 3 * carrots checked in every round.
    base.tutorialProgress = 5;
    base.carrots = 0;
    base.deaths = 0;
    SaveManager::save = base;
    SaveManager::SaveGame(false);

    // The fixed seed repeats the delays, but where in a save each kill lands still depends on the
    // machine. The delays run from 0 to 25 milliseconds.
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> delayUs(0, 25000);
    int last = 0;
    int advanced = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child loops without end. If the test process dies before it can kill the child,
            // the kernel does so and no writer stays behind.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The loop has no exit, so the child cannot run on into the checks of the parent.
            // Counting starts above the last value read back, so each new record is higher than
            // the one on disk.
            for (int c = last + 1;; ++c) {
                // Values that move together, and sizes that change, so a torn write cannot pass.
                SaveManager::save.carrots = c;
                SaveManager::save.deaths = 3 * c;
                // The length goes from 0 to 996 and then drops back to 0, so a new file can be
                // shorter than the one it replaces.
                SaveManager::save.firstDiaryDate = std::string(static_cast<std::size_t>(c % 997), 'x');
                SaveManager::save.diarySaves->push_back(DiaryPage::DiarySave{c, c, kNow, 0, false, false});
                SaveManager::SaveGame(false);
            }
        }
        usleep(static_cast<useconds_t>(delayUs(random)));
        // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up a save.
        kill(child, SIGKILL);
        int status = 0;
        // Waiting ends only when the child is gone, so nothing can still be writing while the
        // files are read.
        ASSERT_EQ(waitpid(child, &status, 0), child);

        std::string error;
        Save file;
        ASSERT_TRUE(engine::nrbf::Read(gametest::ReadBytes(FilePath()), file, &error)) << error;
        // Equal is allowed: the kill may come before the child's first save is in place. A lower
        // value would mean that a finished save was lost.
        ASSERT_GE(file.carrots, last);
        ASSERT_EQ(file.deaths, 3 * file.carrots);
        Prefs::Reload();
        Save copy;
        ASSERT_TRUE(engine::json::FromJsonText(Prefs::GetString("save"), copy, &error)) << error;
        // The copy is checked only against itself, because it may lag behind the file. The
        // parent's diary list does not grow, so each child starts again with one entry more than
        // the base. If an earlier child left a copy with five more, that copy stays until the new
        // child reaches five.
        ASSERT_EQ(copy.deaths, 3 * copy.carrots);
        if (file.carrots > last) ++advanced;
        last = file.carrots;
        SaveManager::save.carrots = last;
    }
    // If every kill came before the first save was finished, the checks above would hold without
    // testing anything. At least one round must have moved the file on.
    EXPECT_GT(advanced, 0);

    engine::LogCapture log;
    SaveManager::LoadGame();
    EXPECT_EQ(SaveManager::save.carrots, last);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // The load cleared what killed writes left beside the file.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().string().rfind(engine::AtomicFile::TemporaryPrefix(FilePath().string()), 0), std::string::npos);
}

} // namespace
