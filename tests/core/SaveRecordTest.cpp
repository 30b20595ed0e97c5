// The save record's shape: its stored names and order, the constructor defaults and the new-game
// values, and the round trip of a fully populated record through both stored forms. Writes the
// seeds of the fuzz targets save_file and json_copy.

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "platform/Json.h"
#include "platform/Nrbf.h"
#include "tests/core/SaveRecordDump.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::DateTime;
using Save = GameManager::Save;
using savetest::Dump;
using savetest::DumpFields;
using savetest::FullRecord;

// Writes bytes to fuzz-seeds/target/name under NIBU_BINARY_DIR, for example
// fuzz-seeds/save_file/full.bin, replacing what an earlier run left. Binary mode matters because
// newline translation on Windows would alter the save file's bytes. The error code keeps
// create_directories from throwing, and the stream's state is not checked, so the outcome of a
// test does not depend on whether its seed could be written.
void WriteSeed(const std::string& target, const std::string& name, const std::string& bytes) {
    const std::filesystem::path dir = std::filesystem::path(NIBU_BINARY_DIR) / "fuzz-seeds" / target;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

// The stored format: both forms key every field by these names, in this order.
const std::vector<std::string> kStoredNames = {"noAds",
                                               "photoSaves",
                                               "firstLandVuredudiz",
                                               "useNewGamePackage",
                                               "superFertiliser",
                                               "userSuperFertiliser",
                                               "fishLastDate",
                                               "fishSpeedUp",
                                               "vipDateTime",
                                               "vipDateTimeOA",
                                               "vipCard",
                                               "vipMonthLocal",
                                               "promoCodeList",
                                               "dailyPrizeNum",
                                               "collectCarrot",
                                               "firstDiaryDate",
                                               "SecondDiaryDate",
                                               "CarrotStartTime",
                                               "premiumUser",
                                               "FreeCarrotsShopTime",
                                               "CarrotsShopSuscription",
                                               "ShopStartTime",
                                               "GameStartTime",
                                               "activityStartTime",
                                               "AwayTime",
                                               "location",
                                               "currentActivity",
                                               "NextActivity",
                                               "Free",
                                               "itemsbought",
                                               "ShopCurrent",
                                               "inventory",
                                               "carrots",
                                               "diaryNum",
                                               "diaryDate",
                                               "savedMail",
                                               "friendship",
                                               "virginBroke",
                                               "notification",
                                               "volumn",
                                               "sfx",
                                               "happiness",
                                               "hunger",
                                               "travelStartTime",
                                               "travelTime",
                                               "savedSleep",
                                               "reviewed",
                                               "helpViewed",
                                               "inventoryItems",
                                               "gachaCollected",
                                               "language",
                                               "fertiliser",
                                               "fishVirginity",
                                               "tutorialProgress",
                                               "shopSaveStates",
                                               "diarySaves",
                                               "lastDiaryPage",
                                               "carrotFertilised",
                                               "trainstationOpened",
                                               "dayToReview",
                                               "carrotTime",
                                               "carrotStartOA",
                                               "gameStartOA",
                                               "freeCarrotsShopOA",
                                               "activityStartOA",
                                               "awayTimeOA",
                                               "travelTimeOA",
                                               "fishLastDateOA",
                                               "cloudDisabled",
                                               "travelLocation",
                                               "fishSave",
                                               "charSave",
                                               "dlcLastCheckOA",
                                               "recyclables",
                                               "nonfriendablesMet",
                                               "nonfriendableData",
                                               "lastCloudSaveOA",
                                               "maxExploration",
                                               "currExploration",
                                               "stats",
                                               "deaths"};

// Compared as a whole vector with the names collected in Reflect order, so these must stand in the
// same relative order as in kStoredNames.
const std::vector<std::string> kDateTimeNames = {
    "fishLastDate",  "vipDateTime",       "CarrotStartTime", "FreeCarrotsShopTime", "CarrotsShopSuscription", "ShopStartTime",
    "GameStartTime", "activityStartTime", "AwayTime",        "travelStartTime"};

// Pins the stored names from three sides: the reflected fields, the kNoJson flags and the keys of
// the JSON tree. Renaming, adding, removing or moving a field of Save fails here until the lists
// above are changed to match, which also means changing the stored format.
TEST(SaveRecord, FieldNamesAndOrderAreTheStoredFormat) {
    // Checks the list itself first, so an entry dropped from it by accident is reported as a wrong
    // count before the longer comparison runs.
    ASSERT_EQ(kStoredNames.size(), 81u);
    // Names and flags come from the reflection of the type, so a blank record is enough here.
    const savetest::FieldDumps fields = DumpFields(Save{});
    EXPECT_EQ(fields.names, kStoredNames);
    EXPECT_EQ(std::string(Save::kRecord.typeName), "GameManager+Save");

    // Date-times are exactly the fields the JSON copy leaves out.
    std::vector<std::string> noJson;
    for (std::size_t i = 0; i < fields.names.size(); ++i)
        if (fields.flags[i] & engine::kNoJson) noJson.push_back(fields.names[i]);
    // Vector equality checks both directions: a date-time field without the flag and another field
    // wrongly given it both fail.
    EXPECT_EQ(noJson, kDateTimeNames);

    // The JSON copy's keys follow the same order.
    const engine::json::Tree json = engine::json::ToJson(Save{});
    // Collected in the tree's own iteration order, so a tree that sorted its keys would fail the
    // comparison below.
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    // The 81 stored names less the 10 date-times leave 71 keys. The tree was made from a blank
    // Save, so fields with no value must still appear as keys.
    std::vector<std::string> expected;
    for (const std::string& n : kStoredNames)
        if (std::find(kDateTimeNames.begin(), kDateTimeNames.end(), n) == kDateTimeNames.end()) expected.push_back(n);
    EXPECT_EQ(keys, expected);
}

// Looks for the type names as raw text in the save file's bytes. It shows that each name is
// written, not where or how often.
TEST(SaveRecord, ElementRecordsCarryTheirNestedStoredNames) {
    // The full record is needed because its lists have elements; a blank Save would have no
    // element records whose type names could be looked for.
    const std::string bytes = engine::nrbf::Write(FullRecord());
    for (const char* name :
         {"GameManager+Save", "PhotoPage+PhotoSave", "CubicleSleepTime+SleepSave", "ShopUIPage+ShopSave", "DiaryPage+DiarySave",
          "FishingScript+FishSave", "GameManager+InventoryItem", "GameManager+Characters+CharacterSave",
          "GameManager+Characters+Condition", "GameManager+NonfriendableData", "GameManager+Mail", "GameManager+Location",
          "LocalisationHelper+Language", "System.Collections.Generic.List`1"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(bytes.find(name), std::string::npos);
    }
    // Checked by the compiler, so changing either record kind stops the build instead of failing a
    // test at run time.
    static_assert(GameManager::Characters::CharacterSave::kRecord.kind == engine::RecordKind::Struct);
    static_assert(GameManager::Save::kRecord.kind == engine::RecordKind::Class);
}

// Works on the dump text instead of on the members, so a new field is covered without another line
// here, and one with a default other than zero must be named as an exception.
TEST(SaveRecord, ConstructorDefaults) {
    const Save s;
    EXPECT_TRUE(s.Free);
    EXPECT_EQ(s.lastDiaryPage, -1);
    // Every other field at its type's zero: compare with a record whose two set fields are undone.
    const savetest::FieldDumps fields = DumpFields(s);
    for (const std::string& name : fields.names) {
        // These two have defaults of true and -1, checked directly above.
        if (name == "Free" || name == "lastDiaryPage") continue;
        SCOPED_TRACE(name);
        const std::string& d = fields.values.at(name);
        // One ending for each way the dump shows a zero: absent, bool, integer, hex float, enum
        // and raw date-time. The leading " = " matters: a value of 10 ends in "0" but not in " =
        // 0".
        const bool zero = d.ends_with(" = absent\n") || d.ends_with(" = false\n") || d.ends_with(" = 0\n") ||
                          d.ends_with(" = 0x0p+0\n") || d.ends_with(" = enum 0\n") || d.ends_with(" = date-time raw 0\n");
        EXPECT_TRUE(zero) << d;
    }
}

// NewGame takes the current time as an argument, so a fixed moment gives expected values that do
// not depend on the clock.
TEST(SaveRecord, NewGameValues) {
    const DateTime now = savetest::At(2026, 12, 27, 8, 30, 0);
    const Save s = Save::NewGame(now);
    EXPECT_EQ(s.carrots, 500);
    EXPECT_EQ(s.currentActivity, 37);
    EXPECT_EQ(s.NextActivity, 37);
    EXPECT_EQ(s.volumn, 0.5f);
    EXPECT_EQ(s.sfx, 0.5f);
    EXPECT_EQ(s.carrotTime, 5);
    EXPECT_TRUE(s.notification);
    EXPECT_EQ(s.happiness, 100);
    EXPECT_EQ(s.hunger, 100);
    EXPECT_TRUE(s.Free);
    EXPECT_EQ(s.lastDiaryPage, -1);
    EXPECT_EQ(s.tutorialProgress, 0);
    EXPECT_EQ(s.location, GameManager::Location::MushroomVillage);
    EXPECT_EQ(s.language, LocalisationHelper::Language::EN);
    // 24 hours back gives 2026-12-26 08:30, and the 48 hours below give 2026-12-25 08:30.
    EXPECT_EQ(s.CarrotStartTime, now.AddHours(-24));
    EXPECT_EQ(s.GameStartTime, now.AddHours(-48));
    EXPECT_EQ(s.ShopStartTime, now);
    EXPECT_EQ(s.AwayTime, now);
    EXPECT_EQ(s.activityStartTime, DateTime::MinValue);
    // Must be an ASSERT, since the next lines dereference these lists. A new game has them present
    // but empty, unlike the group below, which is absent altogether.
    ASSERT_TRUE(s.inventoryItems && s.fishSave && s.gachaCollected && s.charSave);
    EXPECT_TRUE(s.inventoryItems->empty());
    EXPECT_TRUE(s.fishSave->empty());
    EXPECT_TRUE(s.gachaCollected->empty());
    EXPECT_TRUE(s.charSave->empty());
    EXPECT_FALSE(s.diarySaves || s.savedSleep || s.photoSaves || s.stats || s.nonfriendableData);

    ASSERT_TRUE(s.shopSaveStates);
    // Stops the test before front() is called on an empty list.
    ASSERT_EQ(s.shopSaveStates->size(), 1u);
    const ShopUIPage::ShopSave& shop = s.shopSaveStates->front();
    EXPECT_EQ(shop.shopName, "Zuvi's Shop");
    EXPECT_EQ(shop.shopItems, (std::vector<int>{1, 5, 6}));
    EXPECT_EQ(shop.itemBought, (std::vector<bool>{false, false, false}));
    // 08:30 is not a whole number of 1/256-day steps, so a float cannot hold it exactly here.
    // Using the same conversion on both sides makes exact equality right.
    EXPECT_EQ(shop.lastRolledOA, now.ToOADateFloat());

    // A new game sets no OA mirror.
    for (float mirror : {s.gameStartOA, s.activityStartOA, s.awayTimeOA, s.travelTimeOA, s.vipDateTimeOA})
        EXPECT_EQ(mirror, 0.0f);
    // A second loop because a braced list in a range-for needs one element type, and these mirrors
    // are double while those above are float.
    for (double mirror : {s.carrotStartOA, s.freeCarrotsShopOA, s.fishLastDateOA})
        EXPECT_EQ(mirror, 0.0);

    // Reached only if no ASSERT above has failed, so a record lacking its lists or its shop does
    // not become a seed.
    WriteSeed("save_file", "new_game.bin", engine::nrbf::Write(s));
    WriteSeed("json_copy", "new_game.json", engine::json::ToJsonText(s));
}

TEST(SaveRecord, FullRecordSetsEveryField) {
    // Guards the round trips below: a field left at its default would not be tested by them.
    const savetest::FieldDumps full = DumpFields(FullRecord());
    // A blank Save is the yardstick. Both dumps come from the same type, so every name of one is
    // found in the other and at() does not throw.
    const savetest::FieldDumps blank = DumpFields(Save{});
    for (const std::string& name : full.names) {
        SCOPED_TRACE(name);
        EXPECT_NE(full.values.at(name), blank.values.at(name));
    }
}

// Goes through the binary form, which carries the date-times too, so the full dumps are compared
// with nothing left out.
TEST(SaveRecord, SaveFileRoundTripsEveryField) {
    const Save full = FullRecord();
    std::string error;
    const std::string bytes = engine::nrbf::Write(full, &error);
    Save back;
    // Reads into a blank Save: a field the reader skipped would keep its default and differ from
    // the full record's dump.
    ASSERT_TRUE(engine::nrbf::Read(bytes, back, &error)) << error;
    // Comparing text covers nested records as well, and a failure prints the differing values by
    // their paths. Floats must match bit for bit.
    EXPECT_EQ(Dump(back), Dump(full));
    // Kinds travel in the date-time's top bits.
    EXPECT_EQ(back.vipDateTime.Kind(), engine::DateTimeKind::Utc);
    // The top bits hold more than one kind, so one Utc and one Local value are checked; a reader
    // giving every date-time the same kind would fail one of the two.
    EXPECT_EQ(back.CarrotStartTime.Kind(), engine::DateTimeKind::Local);
    WriteSeed("save_file", "full.bin", bytes);
    WriteSeed("save_file", "default.bin", engine::nrbf::Write(Save{}));
}

TEST(SaveRecord, JsonCopyRoundTripsEveryFieldButTheDateTimes) {
    const Save full = FullRecord();
    const std::string text = engine::json::ToJsonText(full);
    Save back;
    std::string error;
    ASSERT_TRUE(engine::json::FromJsonText(text, back, &error)) << error;
    // Both sides need jsonOnly: back has its date-times at MinValue while full has real ones, so
    // complete dumps would differ.
    EXPECT_EQ(Dump(back, /*jsonOnly=*/true), Dump(full, /*jsonOnly=*/true));

    // The copy carries no date-time at all, nested ones included: they read back as 0001-01-01.
    EXPECT_EQ(back.CarrotStartTime, DateTime::MinValue);
    // This entry was 2026-03-01 09:15 in the full record, so MinValue here shows that the date was
    // left out and not merely copied.
    EXPECT_EQ(back.photoSaves->front().dateAchieved, DateTime::MinValue);
    EXPECT_EQ(back.savedSleep->front().timeDone, DateTime::MinValue);
    EXPECT_EQ(back.diarySaves->front().dateAchieved, DateTime::MinValue);
    // The quotes are part of the search, so a whole key must match. The keys are looked for in the
    // text itself, because a reader that ignored them would also give MinValue above.
    for (const char* key : {"\"timeDone\"", "\"dateAchieved\"", "\"CarrotStartTime\"", "\"AwayTime\""}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(text.find(key), std::string::npos);
    }
    // Enums as integers, underscores as they are.
    EXPECT_NE(text.find("\"location\":5"), std::string::npos);
    // 12 is the integer behind Language::MY, as 5 above is the one behind Location::Vuredudiz.
    // Renumbering either enum would change what stored copies mean and fails here.
    EXPECT_NE(text.find("\"language\":12"), std::string::npos);
    EXPECT_NE(text.find("spring_2026"), std::string::npos);

    WriteSeed("json_copy", "full.json", text);
    WriteSeed("json_copy", "default.json", engine::json::ToJsonText(Save{}));
}

// Three cases in one text: a key that is missing, a list element with most of its keys missing,
// and a list given as null.
TEST(SaveRecord, JsonCopyWithMissingKeysKeepsConstructorDefaults) {
    const std::string text = R"({"carrots": 77, "diarySaves": [{"diaryNumber": 4}], "shopSaveStates": null})";
    Save s;
    std::string error;
    ASSERT_TRUE(engine::json::FromJsonText(text, s, &error)) << error;
    EXPECT_EQ(s.carrots, 77);
    // Free is not in the text, so it keeps the true set by the constructor. A reader that zeroed
    // missing fields would turn it to false, and lastDiaryPage from -1 to 0.
    EXPECT_TRUE(s.Free);
    EXPECT_EQ(s.lastDiaryPage, -1);
    // An explicit null is accepted and leaves the list absent; it is not a type error.
    EXPECT_FALSE(s.shopSaveStates);
    ASSERT_TRUE(s.diarySaves);
    EXPECT_EQ(s.diarySaves->front().diaryNumber, 4);
    // The defaults rule holds inside list elements too: only diaryNumber was given, so triggered
    // stays false.
    EXPECT_FALSE(s.diarySaves->front().triggered);
    WriteSeed("json_copy", "partial.json", text);
}

// A copy is taken whole or not at all. The wrong type sits inside a list element, after a valid
// value for carrots, so a reader that stored fields as it met them would already have changed the
// record.
TEST(SaveRecord, WrongTypedJsonCopyIsRefusedWholeNamingTheKey) {
    Save s;
    // Neither the default 0 nor the 1 in the text, so the last check can tell an untouched record
    // from one that was reset or partly filled.
    s.carrots = 9;
    std::string error;
    EXPECT_FALSE(engine::json::FromJsonText(R"({"carrots": 1, "inventoryItems": [{"quantity": "two"}]})", s, &error));
    // The error gives the full path with a zero-based index, so the bad element can be found in a
    // long list.
    EXPECT_NE(error.find("inventoryItems[0].quantity"), std::string::npos) << error;
    EXPECT_EQ(s.carrots, 9);
}

} // namespace
