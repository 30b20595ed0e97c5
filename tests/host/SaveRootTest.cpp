// The live save record through the host: the `save` root over every shape of GameManager::Save,
// two scripted runs of the sample main scene on one data folder (a new game changed through the
// root and stored, then loaded back), and `nibu save show` on files the game wrote and on files
// that are no save.

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "host/Host.h"
#include "host/SaveShow.h"
#include "platform/Engine.h"
#include "platform/Nrbf.h"
#include "support/GameFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using host::Eval;
using host::Expr;
using host::Host;

// Visitor for engine::ReflectConst that keeps each field's name and ignores its value. The
// template takes a field of whatever type, and the defaulted last parameter lets the caller leave
// it out.
struct Names {
    std::vector<std::string> names;
    template <class T> void Field(std::string_view name, T&, unsigned = 0) { names.emplace_back(name); }
};

// Names in the order reflection visits them. A field added to the record therefore joins the
// expected list by itself, while the count of 81 in the save show test has to be changed by hand.
std::vector<std::string> TopLevelNames() {
    Names n;
    engine::ReflectConst(GameManager::Save{}, n);
    return n.names;
}

// Gives the tick count as text, so expected lines can be built from a date instead of a long
// literal.
std::string Ticks(engine::DateTime d) {
    return std::to_string(d.Ticks());
}

// Sets the kind explicitly, because a DateTime built without one is Unspecified, and both the save
// file and save show keep the difference.
engine::DateTime Local(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
    return engine::DateTime(year, month, day, hour, minute, second, ms, engine::DateTimeKind::Local);
}

// Builds the condition field by field, so a test can give the three values in one expression.
GameManager::Characters::Condition MakeCondition(std::string name, float date, int days) {
    GameManager::Characters::Condition c;
    c.conditionName = std::move(name);
    c.dateFulfilled = date;
    c.expiryDays = days;
    return c;
}

// A record with every shape the save holds away from its default: optional lists of records and
// of value-type records, bool arrays inside list elements, enums, date-times of the three kinds,
// empty and non-ASCII strings, nulls inside elements.
GameManager::Save ShapesRecord() {
    GameManager::Save s;
    s.noAds = true;
    s.photoSaves = engine::List<PhotoPage::PhotoSave>{{Local(2026, 3, 1, 9, 15, 0), "photo_001.png"},
                                                      {Local(2026, 3, 2, 10, 0, 0, 250), "photo_002.png"}};
    s.fishLastDate = Local(2026, 12, 20, 7, 30, 15, 123);
    s.vipDateTime = engine::DateTime(2027, 1, 15, 0, 0, 0, engine::DateTimeKind::Utc);
    s.promoCodeList = engine::List<std::string>{"spring_2026", "nibu"};
    s.firstDiaryDate = "2026-01-01";
    // Empty, not null: the two must stay apart when read through the root and when printed by save
    // show.
    s.SecondDiaryDate = "";
    s.CarrotStartTime = Local(2026, 12, 27, 6, 0, 0);
    // Built without a kind on purpose, so the record holds Unspecified next to the Local and Utc
    // dates.
    s.CarrotsShopSuscription = engine::DateTime(2026, 11, 1, 12, 0, 0);
    s.location = GameManager::Location::Vuredudiz;
    s.itemsbought = std::vector<bool>{true, false, true};
    // Both ends of the int range. The lower one is written as a subtraction because 2147483648
    // does not fit an int, so negating it would not be an int expression.
    s.inventory = std::vector<int>{2147483647, -2147483647 - 1};
    s.carrots = 123456;
    s.diaryDate = engine::List<std::string>{"01/02/2026", "胡萝卜"};
    s.savedMail = std::vector<GameManager::Mail>{{1, 2}, {3, 4}};
    s.volumn = 0.25f;
    s.inventoryItems = engine::List<GameManager::InventoryItem>{{"Carrot Cake", 2}, {"", 0}, {"Fishing_Rod", 1}};
    s.language = LocalisationHelper::Language::MY;
    s.fishVirginity = engine::List<int>{7};
    ShopUIPage::ShopSave shop;
    shop.shopName = "Zuvi's Shop";
    shop.shopItems = std::vector<int>{1, 5, 6};
    shop.itemBought = std::vector<bool>{false, true, false};
    // A copy that differs from the first shop only by name, so a read of shopSaveStates[1] that
    // landed on the first element shows up in shopName.
    ShopUIPage::ShopSave market = shop;
    market.shopName = "City_Market";
    s.shopSaveStates = engine::List<ShopUIPage::ShopSave>{shop, market};
    s.freeCarrotsShopOA = 46382.999988425923;
    GameManager::Characters::CharacterSave zuvi;
    zuvi.name = "Zuvi";
    zuvi.friendshipLevel = 100;
    zuvi.conditions = engine::List<GameManager::Characters::Condition>{MakeCondition("gift_given", 46380.5f, 3),
                                                                       MakeCondition("forever", 46000.0f, 0)};
    GameManager::Characters::CharacterSave rabbit;
    rabbit.name = "Rabbit";
    s.charSave = engine::List<GameManager::Characters::CharacterSave>{zuvi, rabbit};
    GameManager::NonfriendableData postman("Postman", Local(2026, 12, 24, 18, 0, 0));
    postman.conditionsFulfilled = std::vector<GameManager::Characters::Condition>{MakeCondition("waved", 46381.0f, 1)};
    // The second element keeps its defaults, which puts a null conditionsFulfilled inside a list
    // that is itself present.
    s.nonfriendableData = engine::List<GameManager::NonfriendableData>{postman, GameManager::NonfriendableData{}};
    s.deaths = 3;
    return s;
}

class SaveRoot : public gametest::GameFixture {
  protected:
    // Prepares the options but creates no Host, so a test can still change them. Runs within one
    // test share the data folder, and that is how a later run finds an earlier run's save.
    void SetUp() override {
        root_ = TempDir();
        options_.mode = host::Mode::Run;
        options_.contentDir = NIBU_CONTENT_DIR;
        options_.scene = "NibuTrails";
        options_.dataDir = (root_ / "data").string();
        options_.clock = "2026-12-27T08:30:00";
        options_.seed = 7;
    }

    // Runs one script from the test data in a Host of its own and leaves the output in out_,
    // replacing what an earlier run or SaveShow put there.
    int RunScriptFile(const std::string& name) {
        std::ostringstream out;
        int status = 0;
        {
            // The inner block destroys the Host before the engine is reset and before the stream
            // is read, so anything written during its shutdown is also captured.
            Host host(options_, out);
            status = host.RunScriptFile(std::string(NIBU_TEST_DATA_DIR) + "/scripts/" + name);
        }
        engine::Engine::Reset(); // the next run starts as a new process would
        out_ = out.str();
        return status;
    }

    // Goes through host::Main with the arguments a user would type, so argument parsing is tested
    // too. Output and errors are kept apart, which lets a test require that one of them is empty.
    int SaveShow(const std::string& path) {
        std::ostringstream out, err;
        const int status = host::Main({"save", "show", path}, out, err);
        out_ = out.str();
        err_ = err.str();
        return status;
    }

    // Binary mode writes the bytes unchanged. The stream is a temporary that closes at the end of
    // its statement, so the file is complete when the path is returned.
    std::string WriteFile(const std::string& name, std::string_view bytes) {
        const fs::path path = root_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Looks only at the most recent run, since out_ is replaced each time.
    bool Printed(std::string_view text) const { return out_.find(text) != std::string::npos; }

    fs::path root_;
    host::Options options_;
    std::string out_;
    std::string err_;
};

// The root reaches every shape the record holds: optional lists of records and structs, arrays of
// bools inside list elements, enums, date-times, strings that are not ASCII.
TEST_F(SaveRoot, ReadsAndWritesEveryShapeOfTheLiveRecord) {
    std::ostringstream out;
    Host host(options_, out);
    // Assigned after the Host is built, so nothing its construction does to the record can replace
    // these values.
    SaveManager::save = ShapesRecord();
    auto get = [&](const std::string& path) { return host.Get(Expr{"save", path, {}, "save." + path}); };
    auto set = [&](const std::string& path, std::string_view value) {
        return host.Set(Expr{"save", path, {}, "save." + path}, value);
    };

    struct Read {
        const char* path;
        const char* value;
    };
    // Among the cases are a fraction of a second that is printed only when there is one, an empty
    // string that reads as nothing where an absent list reads as null, and a double printed with
    // 16 significant digits.
    const Read reads[] = {
        {"carrots", "123456"},
        {"photoSaves[1].fileName", "photo_002.png"},
        {"photoSaves[0].dateAchieved", "2026-03-01T09:15:00"},
        {"fishLastDate", "2026-12-20T07:30:15.123"},
        {"itemsbought", "[true, false, true]"},
        {"itemsbought[1]", "false"},
        {"shopSaveStates[1].shopName", "City_Market"},
        {"shopSaveStates[1].itemBought[1]", "true"},
        {"location", "Vuredudiz"},
        {"language", "MY"},
        {"savedMail[1].MailType", "4"},
        {"diaryDate[1]", "胡萝卜"},
        {"charSave[0].conditions[1].conditionName", "forever"},
        {"nonfriendableData[1].conditionsFulfilled", "null"},
        {"SecondDiaryDate", ""},
        {"volumn", "0.25"},
        {"freeCarrotsShopOA", "46382.99998842592"},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.path);
        const Eval v = get(r.path);
        EXPECT_TRUE(v.ok()) << v.error;
        EXPECT_EQ(v.value, r.value);
    }
    // An empty path reads the whole record as one text.
    const Eval whole = get("");
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_TRUE(whole.value.starts_with("{noAds: true, photoSaves: [{dateAchieved: 2026-03-01T09:15:00")) << whole.value;
    // The value comes from the live record, so the check is about deaths being the last field
    // printed, whatever it holds at that moment.
    EXPECT_TRUE(whole.value.ends_with(", deaths: " + std::to_string(SaveManager::save.deaths) + "}")) << whole.value;

    struct Write {
        const char* path;
        const char* value;
        const char* after; ///< the field as it then reads (path `readPath`, or the same path)
        const char* readPath;
    };
    // Writes to one element are read back through the whole array, which shows that the neighbours
    // kept their values: [true, false, true] with index 1 set becomes [true, true, true]. The
    // writes add up on one record, and the failures below rely on promoCodeList having been set to
    // null here.
    const Write writes[] = {
        {"itemsbought[1]", "true", "[true, true, true]", "itemsbought"},
        {"shopSaveStates[0].itemBought[2]", "true", "[false, true, true]", "shopSaveStates[0].itemBought"},
        {"shopSaveStates[0].shopItems[0]", "-4", "[-4, 5, 6]", "shopSaveStates[0].shopItems"},
        {"location", "Yukiyama", "Yukiyama", nullptr},
        {"inventoryItems[2].quantity", "7", "7", nullptr},
        {"charSave[1].friendshipLevel", "55", "55", nullptr},
        {"promoCodeList", "null", "null", nullptr},
        {"firstDiaryDate", "null", "null", nullptr},
        {"SecondDiaryDate", "2026-02-02", "2026-02-02", nullptr},
        {"tutorialProgress", "5", "5", nullptr},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.path);
        const Eval v = set(w.path, w.value);
        EXPECT_TRUE(v.ok()) << v.error;
        // A null readPath means that the written path is also the one to read.
        const Eval now = get(w.readPath ? w.readPath : w.path);
        EXPECT_EQ(now.value, w.after) << now.error;
    }
    // A date-time keeps its field's kind: what the script writes is the local clock's time.
    EXPECT_TRUE(set("CarrotStartTime", "2026-12-26T08:30:00").ok());
    // The two dates are equal although the one on the right has no kind, so equality does not
    // cover the kind and the next line has to check it.
    EXPECT_EQ(SaveManager::save.CarrotStartTime, engine::DateTime(2026, 12, 26, 8, 30, 0));
    EXPECT_EQ(SaveManager::save.CarrotStartTime.Kind(), engine::DateTimeKind::Local);
    // Checked before and after a write to the field: the written text carries no zone, so the kind
    // can only come from the field itself.
    EXPECT_EQ(SaveManager::save.vipDateTime.Kind(), engine::DateTimeKind::Utc);
    EXPECT_TRUE(set("vipDateTime", "2027-02-01T00:00:00").ok());
    EXPECT_EQ(SaveManager::save.vipDateTime.Kind(), engine::DateTimeKind::Utc);

    struct Failure {
        const char* path;
        const char* value; ///< nullptr: a read
        const char* message;
    };
    // Each message is matched as a part of the error, so the long lists of field and enum names
    // need only their beginning here. Index 3 is the first one past the end, as inventoryItems has
    // 3 entries.
    const Failure failures[] = {
        {"nosuch", nullptr, "save: no field 'nosuch' in GameManager+Save (fields: noAds, photoSaves, "},
        {"inventoryItems[3].name", nullptr, "save: inventoryItems[3] is out of range: inventoryItems has 3 entries"},
        {"promoCodeList[0]", nullptr, "save: promoCodeList is null"},
        {"carrots.x", nullptr, "save: carrots has no parts: .x does not apply"},
        {"inventoryItems.name", nullptr, "save: inventoryItems is a list: expected [index], not .name"},
        {"charSave[0][1]", nullptr, "is a record (GameManager+Characters+CharacterSave): expected .name, not [index]"},
        {"carrots", "lots", "save: carrots: expected a whole number"},
        {"itemsbought[0]", "maybe", "save: itemsbought[0]: expected true or false, got 'maybe'"},
        {"location", "Atlantis", "save: location: expected one of MushroomVillage"},
        {"inventoryItems[0]", "Hat", "save: inventoryItems[0]: set one element or field at a time"},
        {"fishLastDate", "yesterday", "save: fishLastDate: expected a date-time YYYY-MM-DDTHH:MM:SS"},
    };
    // Copied after the successful writes, so the comparison at the end sees only what the refused
    // ones might have done.
    const GameManager::Save before = SaveManager::save;
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.path);
        const Eval v = f.value ? set(f.path, f.value) : get(f.path);
        EXPECT_FALSE(v.ok());
        EXPECT_NE(v.error.find(f.message), std::string::npos) << v.error;
    }
    // Compares the printed form of the fields, so a difference shows up as a readable line in the
    // failure message.
    EXPECT_EQ(host::SaveFieldLines(SaveManager::save), host::SaveFieldLines(before)); // a refused write changes nothing
}

struct ScriptPair {
    const char* store; ///< starts a new game, changes it through the root, stores it
    const char* load;  ///< runs on the same data folder and expects the values back
    // How many checks the load script should report as passed, so that a script which lost some of
    // its checks does not count as a success.
    int loadChecks;
};

// Adds the script pair to the fixture; each pair runs as its own test with its own fixture object.
class SaveRootRuns : public SaveRoot, public ::testing::WithParamInterface<ScriptPair> {};

// Scripts of the sample main scene: the record is stored by the delayed save or by going to the
// background, and a second start finds it in the save file.
TEST_P(SaveRootRuns, ANewGameChangedByScriptLoadsBack) {
    const ScriptPair p = GetParam();
    ASSERT_EQ(RunScriptFile(p.store), Host::kExitOk) << out_;
    EXPECT_TRUE(out_.ends_with(" passed, 0 failed\n")) << out_;
    const std::string file = (fs::path(options_.dataDir) / SaveManager::kFileName).string();
    // A save that was never written is reported here, before the load script fails on every value
    // it expects.
    ASSERT_TRUE(fs::exists(file)) << out_;

    // The second start is one hour later on the same data folder, so the values must come from the
    // file and hold up against a later clock.
    options_.clock = "2026-12-27T09:30:00";
    EXPECT_EQ(RunScriptFile(p.load), Host::kExitOk) << out_;
    EXPECT_TRUE(out_.ends_with(std::to_string(p.loadChecks) + " passed, 0 failed\n")) << out_;
}

// A new script pair goes here together with its number of checks, which must change whenever
// checks are added to or removed from the load script.
INSTANTIATE_TEST_SUITE_P(Scripts, SaveRootRuns,
                         ::testing::Values(ScriptPair{"save-pause.nibu", "save-pause-load.nibu", 10},
                                           ScriptPair{"main-new-game.nibu", "main-load-again.nibu", 4}));

// save show on the file a scripted game wrote: every top-level field, in declaration order, with
// the values the script gave.
TEST_F(SaveRoot, StaticOperationsChangeTheRecordAndTheChangesLoadBack) {
    ASSERT_EQ(RunScriptFile("inventory-flags.nibu"), Host::kExitOk) << out_;
    EXPECT_EQ(RunScriptFile("inventory-flags-load.nibu"), Host::kExitOk) << out_;
    EXPECT_TRUE(Printed("5 passed, 0 failed")) << out_;
    // Looks at the second run only, because out_ no longer holds the first run's text.
    EXPECT_FALSE(Printed("visitedLake")) << out_;
}

// An enum field compares by its number as well as its name; get still prints the name, and a
// failure shows both.
TEST_F(SaveRoot, AnEnumFieldComparesByNumberOrByName) {
    const fs::path script = root_ / "enum.nibu";
    std::ofstream(script) << "set save.language CNSimplified\n"
                             "get save.language\n"
                             "expect save.language == CNSimplified\n"
                             "expect save.language == 5\n"
                             "expect save.language != 4\n"
                             "expect save.language > 4\n"
                             "expect save.language <= 5\n"
                             "expect save.language == 4\n"
                             "expect save.language == RU\n"
                             "expect save.language != CNSimplified\n"
                             "expect save.language contains 5\n";
    std::ostringstream out;
    Host host(options_, out);
    // Failed checks end in kExitFailed, unlike a script that cannot be carried out, which ends in
    // kExitError as in the next test.
    EXPECT_EQ(host.RunScriptFile(script.string()), Host::kExitFailed) << out.str();
    const std::string text = out.str();
    auto printed = [&](std::string_view t) { return text.find(t) != std::string::npos; };
    EXPECT_TRUE(printed("save.language = CNSimplified\n")) << text;
    EXPECT_TRUE(printed(":8: expect failed: save.language == 4 (expected == 4, actual CNSimplified (5))\n")) << text;
    EXPECT_TRUE(printed(":9: expect failed: save.language == RU (expected == RU, actual CNSimplified (5))\n")) << text;
    EXPECT_TRUE(printed(":10: expect failed: save.language != CNSimplified")) << text;
    EXPECT_TRUE(printed(":11: expect failed: save.language contains 5")) << text; // contains is a text test
    EXPECT_TRUE(printed("5 passed, 4 failed\n")) << text;
}

TEST_F(SaveRoot, AStaticOperationThatIsNotOpenIsAScriptError) {
    const fs::path script = root_ / "bad.nibu";
    std::ofstream(script) << "call - SaveManager WipeData\n";
    std::ostringstream out;
    Host host(options_, out);
    // The call is refused as an error of the script itself, not counted as a failed check.
    EXPECT_EQ(host.RunScriptFile(script.string()), Host::kExitError);
    EXPECT_NE(out.str().find("SaveManager has no operation 'WipeData' open to scripts"), std::string::npos) << out.str();
}

TEST_F(SaveRoot, SaveShowListsEveryFieldOfAFileTheGameWrote) {
    ASSERT_EQ(RunScriptFile("save-pause.nibu"), Host::kExitOk) << out_;
    const std::string file = (fs::path(options_.dataDir) / SaveManager::kFileName).string();
    ASSERT_EQ(SaveShow(file), Host::kExitOk) << err_;
    EXPECT_EQ(err_, "");

    std::vector<std::string> topLevel;
    std::istringstream lines(out_);
    for (std::string line; std::getline(lines, line);) {
        // Each output line must have the form path = value. This holds only while a line break
        // inside a string is printed as an escape, because a raw one would start a line without
        // the separator.
        const std::size_t eq = line.find(" = ");
        ASSERT_NE(eq, std::string::npos) << line;
        const std::string path = line.substr(0, eq);
        // A dot or bracket marks a nested value: inventoryItems is kept, inventoryItems[0].name is
        // skipped.
        if (path.find_first_of(".[") == std::string::npos) topLevel.push_back(path);
    }
    // The names on the next line come from the same reflection the record uses, so a field missing
    // there would be missing from both lists. The fixed count catches that.
    EXPECT_EQ(topLevel.size(), 81u);
    EXPECT_EQ(topLevel, TopLevelNames());

    // Built without a kind because only the ticks are needed, and the expected line stops before
    // the kind so that it is left open.
    const engine::DateTime fish(2026, 12, 26, 21, 15, 30);
    // The elements must all be std::string, since the loop deduces the list's type from them and a
    // bare literal among them would not compile.
    for (const std::string& expected : {
             std::string("carrots = 750\n"),
             std::string("tutorialProgress = 5\n"),
             std::string("travelLocation = Yukiyama\n"),
             std::string("itemsbought = null\n"),
             std::string("inventoryItems = list of 1 entry\n"), // the starter item
             std::string("inventoryItems[0].name = Fishing Rod\n"),
             std::string("shopSaveStates[0].shopName = Zuvi's Shop\n"),
             std::string("shopSaveStates[0].itemBought = array of 3 entries\n"),
             std::string("shopSaveStates[0].itemBought[1] = true\n"),
             std::string("shopSaveStates[0].shopItems[2] = 9\n"),
             "fishLastDate = 2026-12-26T21:15:30.0000000 (ticks " + Ticks(fish) + "; kind ",
             std::string("stats = array of 8 entries\n"),
         }) {
        EXPECT_TRUE(Printed(expected)) << expected << "\nin:\n" << out_;
    }
}

// save show on a file written from a record with every field set: each shape's line form.
TEST_F(SaveRoot, SaveShowPrintsEachShape) {
    // These strings test the quoting. The text null is quoted to set it apart from an absent
    // value, and so are a leading space and a line break, while quotation marks inside a text do
    // not cause quoting by themselves.
    GameManager::Save record = ShapesRecord();
    record.firstDiaryDate = "null";
    record.diaryDate = engine::List<std::string>{" padded", "two\nlines", "say \"hi\""};
    const std::string file = WriteFile("full.gd", engine::nrbf::Write(record));
    ASSERT_EQ(SaveShow(file), Host::kExitOk) << err_;

    // Entries that span several lines also check that those lines follow each other directly.
    // Seconds are printed with seven decimals, the resolution of a tick, so 250 ms becomes
    // .2500000, and a list of one says entry, not entries.
    const std::string lines[] = {
        "noAds = true\n",
        "photoSaves = list of 2 entries\n",
        "photoSaves[1].dateAchieved = 2026-03-02T10:00:00.2500000 (ticks " + Ticks(Local(2026, 3, 2, 10, 0, 0, 250)) +
            "; kind Local)\n",
        "photoSaves[1].fileName = photo_002.png\n",
        "vipDateTime = 2027-01-15T00:00:00.0000000 (ticks " + Ticks(engine::DateTime(2027, 1, 15)) + "; kind Utc)\n",
        "CarrotsShopSuscription = 2026-11-01T12:00:00.0000000 (ticks " + Ticks(engine::DateTime(2026, 11, 1, 12, 0, 0)) +
            "; kind Unspecified)\n",
        "firstDiaryDate = \"null\"\n", // the text, not an absent value
        "SecondDiaryDate = \"\"\n",
        "diaryDate = list of 3 entries\n",
        "diaryDate[0] = \" padded\"\n",
        "diaryDate[1] = \"two\\nlines\"\n",
        "diaryDate[2] = say \"hi\"\n",
        "location = Vuredudiz\n",
        "itemsbought = array of 3 entries\nitemsbought[0] = true\nitemsbought[1] = false\nitemsbought[2] = true\n",
        "inventory[1] = -2147483648\n",
        "savedMail[1].MailType = 4\n",
        "volumn = 0.25\n",
        "freeCarrotsShopOA = 46382.99998842592\n",
        "inventoryItems[1].name = \"\"\ninventoryItems[1].quantity = 0\ninventoryItems[2].name = Fishing_Rod\n",
        "charSave[0].conditions[1].conditionName = forever\n",
        "nonfriendableData[1].conditionsFulfilled = null\n",
        "fishVirginity = list of 1 entry\n",
    };
    for (const std::string& line : lines) {
        EXPECT_TRUE(Printed(line)) << line << "\nin:\n" << out_;
    }

    // A value the enum has no name for is shown by number; a new game's absent lists as null.
    GameManager::Save plain;
    // Enum fields are not limited to the named values, so a number without a name has to be
    // printable.
    plain.location = static_cast<GameManager::Location>(99);
    // Calls the formatter directly, so no file is needed for this record.
    const std::string text = host::SaveFieldLines(plain);
    EXPECT_TRUE(text.starts_with("noAds = false\nphotoSaves = null\n")) << text;
    // The leading line break ties the match to the start of a line, so a longer path that ends in
    // location cannot satisfy it.
    EXPECT_NE(text.find("\nlocation = 99 (no name)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nlastDiaryPage = -1\n"), std::string::npos) << text;
}

TEST_F(SaveRoot, SaveShowRefusesWhatIsNoSave) {
    const std::string save = engine::nrbf::Write(ShapesRecord());
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The JSON text and the empty file fail at the first byte, so their offset is fixed. Where the
    // halved save breaks depends on the record's layout, so its message stops before the number.
    const Case cases[] = {
        {"copy.json", R"({"carrots": 5})", " is not a save file: offset 0, SerializedStreamHeader: "},
        {"empty.gd", "", " is not a save file: offset 0"},
        {"half.gd", save.substr(0, save.size() / 2), " is not a save file: offset "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile(c.name, c.bytes);
        EXPECT_EQ(SaveShow(path), Host::kExitError);
        // The whole file has to be read before anything is printed, or the halved save would leave
        // some fields in the output.
        EXPECT_EQ(out_, "");
        EXPECT_TRUE(err_.starts_with("nibu: save show: " + path + c.message)) << err_;
    }

    // A missing file and a folder each have a message of their own, compared in full because it
    // does not depend on any file content.
    EXPECT_EQ(SaveShow((root_ / "missing.gd").string()), Host::kExitError);
    EXPECT_EQ(err_, "nibu: save show: there is no file " + (root_ / "missing.gd").string() + "\n");
    EXPECT_EQ(SaveShow(root_.string()), Host::kExitError);
    EXPECT_EQ(err_, "nibu: save show: " + root_.string() + " is not a file\n");

    struct Line {
        std::vector<std::string> args;
        const char* message;
    };
    // These are refused while the arguments are read, so the files named here need not exist.
    const Line commandLines[] = {
        {{"save"}, "save needs a subcommand: save show FILE"},
        {{"save", "list"}, "save needs a subcommand: save show FILE"},
        {{"save", "show"}, "save show needs a save file"},
        {{"save", "show", "a.gd", "b.gd"}, "unexpected argument 'b.gd'"},
    };
    for (const Line& l : commandLines) {
        SCOPED_TRACE(l.message);
        std::ostringstream out, err;
        EXPECT_EQ(host::Main(l.args, out, err), Host::kExitError);
        EXPECT_NE(err.str().find(l.message), std::string::npos) << err.str();
    }
    std::ostringstream help, none;
    // Help is a success and goes to the normal output, not to the error stream.
    EXPECT_EQ(host::Main({"--help"}, help, none), Host::kExitOk);
    EXPECT_NE(help.str().find("nibu save show FILE"), std::string::npos);
}

} // namespace
