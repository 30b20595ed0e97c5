/*
 * Turns records into text that can be compared as plain strings, and builds one populated record
 * to put through such comparisons. Dump renders a whole record, while DumpFields walks its top
 * level through engine::ReflectConst and lets FieldDumps collect what it is handed. FullRecord
 * supplies the data and uses At for its local times. The helpers share no state, so they can be
 * called in any order. A round-trip test dumps the record before storing and after reading back,
 * and expects equal text.
 */
#pragma once
// Test helpers for the save record: a text dump of every reflected value (the host's record dump,
// exact style: "path = value" lines, floats in hex so equal dumps mean equal bits), and a record
// with every field away from its default, which the round trips, the seeds of the fuzz targets and
// the persistence tests share.

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "host/RecordDump.h"
#include "platform/DateTime.h"
#include "platform/Reflect.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace savetest {

/// The host's record dump in its exact style. With jsonOnly, fields the JSON form leaves out are
/// skipped.
template <class T> std::string Dump(const T& record, bool jsonOnly = false) {
    return host::DumpRecord(record, host::DumpStyle::Exact, jsonOnly);
}

/// The dump of each top-level field by name, and the names in Reflect order.
struct FieldDumps {
    // names and flags grow together, so flags[i] belongs to names[i]. values is sorted by name and
    // cannot give the Reflect order.
    std::vector<std::string> names;
    std::map<std::string, std::string, std::less<>> values;
    std::vector<unsigned> flags;

    // Called through ReflectConst for the fields of the record. The dump is taken without
    // jsonOnly, so a top-level field marked kNoJson gets its text here as well, and its flag is
    // kept for the caller to judge.
    template <class T> void Field(std::string_view name, T& value, unsigned f = engine::kFieldDefault) {
        names.emplace_back(name);
        flags.push_back(f);
        values[std::string(name)] = Dump(static_cast<const T&>(value));
    }
};

template <class T> FieldDumps DumpFields(const T& record) {
    FieldDumps f;
    engine::ReflectConst(record, f);
    return f;
}

/// A present-day local moment.
inline engine::DateTime At(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
    return engine::DateTime(year, month, day, hour, minute, second, ms, engine::DateTimeKind::Local);
}

/// Every field of the record, and of each element record, away from its default; strings with
/// underscores, non-ASCII text and repeats; each list and array non-empty.
inline GameManager::Save FullRecord() {
    using Save = GameManager::Save;
    // Starts from the constructor defaults, so a field newly added to Save stays at its default
    // until a line here sets it. FullRecordSetsEveryField then fails and names that field.
    Save s;
    s.noAds = true;
    // The first entry needs a real date: the JSON test expects it to come back as MinValue, which
    // would prove nothing if it started there. The 250 ms in the second entry put a fraction of a
    // second through the save file.
    s.photoSaves = engine::List<PhotoPage::PhotoSave>{{At(2026, 3, 1, 9, 15, 0), "photo_001.png"},
                                                      {At(2026, 3, 2, 10, 0, 0, 250), "photo_002.png"}};
    s.firstLandVuredudiz = true;
    s.useNewGamePackage = true;
    s.superFertiliser = 3;
    s.userSuperFertiliser = true;
    s.fishLastDate = At(2026, 12, 20, 7, 30, 15, 123);
    s.fishSpeedUp = true;
    s.vipDateTime = engine::DateTime(2027, 1, 15, 0, 0, 0, engine::DateTimeKind::Utc);
    // OA dates count days from 1899-12-30, so 46402 is 2027-01-15, the same day as vipDateTime
    // above.
    s.vipDateTimeOA = 46402.0f;
    s.vipCard = 1;
    s.vipMonthLocal = 2;
    s.promoCodeList = engine::List<std::string>{"spring_2026", "nibu", "spring_2026"};
    s.dailyPrizeNum = 17;
    s.collectCarrot = true;
    s.firstDiaryDate = "2026-01-01";
    s.SecondDiaryDate = "";
    s.CarrotStartTime = At(2026, 12, 27, 6, 0, 0);
    s.premiumUser = true;
    s.FreeCarrotsShopTime = At(2026, 12, 26, 23, 59, 59, 999);
    s.CarrotsShopSuscription = engine::DateTime(2026, 11, 1, 12, 0, 0);
    s.ShopStartTime = At(2025, 5, 5, 5, 5, 5);
    s.GameStartTime = At(2025, 5, 3, 5, 5, 5);
    s.activityStartTime = At(2026, 12, 27, 8, 0, 0);
    s.AwayTime = At(2026, 12, 27, 8, 29, 0);
    s.location = GameManager::Location::Vuredudiz;
    s.currentActivity = 394;
    s.NextActivity = 41;
    s.Free = false;
    s.itemsbought = std::vector<bool>{true, false, true};
    s.ShopCurrent = std::vector<int>{4, 0, -1};
    // The two ends of the 32-bit int range. The minimum is written as a subtraction because
    // 2147483648 does not fit in an int, so a minus sign before it would act on a wider type.
    s.inventory = std::vector<int>{2147483647, -2147483647 - 1};
    s.carrots = 123456;
    s.diaryNum = engine::List<int>{1, 2, 3};
    s.diaryDate = engine::List<std::string>{"01/02/2026", "胡萝卜"};
    s.savedMail = std::vector<GameManager::Mail>{{1, 2}, {3, 4}};
    s.friendship = std::vector<int>{10, 20};
    s.virginBroke = std::vector<bool>{false, true};
    s.notification = true;
    s.volumn = 0.25f;
    s.sfx = 0.75f;
    s.happiness = 99;
    s.hunger = 42;
    s.travelStartTime = At(2026, 12, 27, 3, 0, 0);
    s.travelTime = 180;
    // The first entry carries a real date for the JSON test's check of front(); the second leaves
    // its date at the default.
    s.savedSleep =
        engine::List<CubicleSleepTime::SleepSave>{{"rain_day", At(2026, 12, 25, 12, 0, 0), 46381.5f}, {"never", {}, 0.0f}};
    s.reviewed = true;
    s.helpViewed = true;
    s.inventoryItems = engine::List<GameManager::InventoryItem>{{"Carrot Cake", 2}, {"", 0}, {"Fishing_Rod", 1}};
    s.gachaCollected = engine::List<int>{5, 9, 12};
    s.language = LocalisationHelper::Language::MY;
    s.fertiliser = 2;
    s.fishVirginity = engine::List<int>{7};
    s.tutorialProgress = 12;
    ShopUIPage::ShopSave shop;
    shop.shopName = "Zuvi's Shop";
    shop.shopItems = std::vector<int>{1, 5, 6};
    shop.itemBought = std::vector<bool>{false, true, false};
    shop.lastRolledOA = 46383.25f;
    ShopUIPage::ShopSave market = shop;
    market.shopName = "City_Market";
    s.shopSaveStates = engine::List<ShopUIPage::ShopSave>{shop, market};
    // The last two flags are opposite within each entry and between the entries, so a mix-up of
    // the two fields or of the entries shows in the dump.
    s.diarySaves = engine::List<DiaryPage::DiarySave>{{1, 37, At(2026, 1, 2, 3, 4, 5), 46024.125f, true, false},
                                                      {2, 41, At(2026, 2, 3, 4, 5, 6), 46056.17f, false, true}};
    s.lastDiaryPage = 2;
    s.carrotFertilised = 1;
    s.trainstationOpened = true;
    s.dayToReview = 6;
    s.carrotTime = 3;
    s.carrotStartOA = 46383.25;
    s.gameStartOA = 46145.21f;
    // One second before midnight at the end of 2026-12-26. Near this value a float moves in steps
    // of 1/256 day, over five minutes, so narrowing to float would give 46383.0 and change the
    // dump.
    s.freeCarrotsShopOA = 46382.999988425923;
    s.activityStartOA = 46383.332f;
    s.awayTimeOA = 46383.35f;
    s.travelTimeOA = 46383.125f;
    s.fishLastDateOA = 46376.3126;
    s.cloudDisabled = true;
    s.travelLocation = GameManager::Location::Yukiyama;
    s.fishSave = engine::List<FishingScript::FishSave>{{46300.5f, 201}, {46301.75f, 202}};
    GameManager::Characters::CharacterSave zuvi;
    zuvi.name = "Zuvi";
    zuvi.friendshipLevel = 100;
    zuvi.virginBroke = true;
    zuvi.conditionsFulfilled = engine::List<std::string>{"met_once"};
    zuvi.conditions = engine::List<GameManager::Characters::Condition>{{"gift_given", 46380.5f, 3}, {"forever", 46000.0f, 0}};
    zuvi.lastTalkOA = 46382.5f;
    GameManager::Characters::CharacterSave rabbit;
    rabbit.name = "Nibu";
    rabbit.friendshipLevel = 5;
    // Assigned an empty list, while conditionsFulfilled of the same record is not assigned at all.
    rabbit.conditions = engine::List<GameManager::Characters::Condition>{};
    s.charSave = engine::List<GameManager::Characters::CharacterSave>{zuvi, rabbit};
    s.dlcLastCheckOA = 46000.5f;
    s.recyclables = 8;
    s.nonfriendablesMet = engine::List<std::string>{"Postman"};
    GameManager::NonfriendableData postman("Postman", At(2026, 12, 24, 18, 0, 0));
    postman.conditionsFulfilled = std::vector<GameManager::Characters::Condition>{{"letter_sent", 46380.75f, -1}};
    s.nonfriendableData = engine::List<GameManager::NonfriendableData>{postman, GameManager::NonfriendableData{}};
    s.lastCloudSaveOA = 46383.5f;
    s.maxExploration = 31;
    s.currExploration = 4;
    // Eight different values, so a lost, repeated or reordered element changes the dump.
    s.stats = std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2};
    s.deaths = 3;
    return s;
}

} // namespace savetest
