#pragma once
// The whole persistent state of a game: GameManager::Save and the records of its lists. One record
// is live at a time (SaveManager::save); every subsystem reads and writes its fields directly.
// Both stored forms, the save file and the JSON copy, are visitors of the one Reflect list below,
// so the field names (misspellings included) and their order are the stored format: never rename
// or reorder a field. Date-times are left out of the JSON copy; eight of them travel there through
// the OA-date mirrors beside them. A source that reads the record's fields includes this header.

#include "core/GameManager.h"
#include "core/GameManagerCharacters.h"
#include "economy/ShopUIPage.h"
#include "platform/DateTime.h"
#include "platform/Reflect.h"
#include "story/DiaryPage.h"
#include "story/LocalisationHelper.h"
#include "story/PhotoPage.h"
#include "world/CubicleSleepTime.h"
#include "world/outings/FishingScript.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One slot of the inventory grid (element of Save.inventoryItems).
struct GameManager::InventoryItem {
    static constexpr engine::RecordInfo kRecord{"GameManager+InventoryItem"};
    std::string name; ///< English catalogue name; empty marks an empty slot
    int quantity = 0;

    template <class V> void Reflect(V& v) {
        v.Field("name", name);
        v.Field("quantity", quantity);
    }
};

/// A letter of the old mail system; only the legacy Save.savedMail holds it.
struct GameManager::Mail {
    static constexpr engine::RecordInfo kRecord{"GameManager+Mail"};
    int MailNum = 0;
    int MailType = 0;

    template <class V> void Reflect(V& v) {
        v.Field("MailNum", MailNum);
        v.Field("MailType", MailType);
    }
};

struct GameManager::Save {
    static constexpr engine::RecordInfo kRecord{"GameManager+Save", engine::RecordKind::Class};

    // Absent (nullopt) and empty are different states of the game: a list that is absent is made
    // by the first operation that needs it, and absence must survive both stored forms.
    bool noAds = false;                                           ///< no-adverts right held
    std::optional<engine::List<PhotoPage::PhotoSave>> photoSaves; ///< photo album entries
    bool firstLandVuredudiz = false;                              ///< first landing on the island done
    bool useNewGamePackage = false;                               ///< new-game package taken
    int superFertiliser = 0;                                      ///< super fertiliser owned
    bool userSuperFertiliser = false;                             ///< super fertiliser on the growing crop
    engine::DateTime fishLastDate;                                ///< start of the bait boost; mirror fishLastDateOA
    bool fishSpeedUp = false;                                     ///< bait boost active
    engine::DateTime vipDateTime;                                 ///< moon card date; mirror vipDateTimeOA
    float vipDateTimeOA = 0;
    int vipCard = 0;                                        ///< 1 while the moon card is held
    int vipMonthLocal = 0;                                  ///< card months waiting for the network date
    std::optional<engine::List<std::string>> promoCodeList; ///< editor promo codes redeemed
    int dailyPrizeNum = 0;                                  ///< position on the daily prize track
    bool collectCarrot = false;                             ///< legacy
    std::optional<std::string> firstDiaryDate;              ///< legacy
    std::optional<std::string> SecondDiaryDate;             ///< legacy
    engine::DateTime CarrotStartTime;                       ///< growth start of the crop; mirror carrotStartOA
    bool premiumUser = false;
    engine::DateTime FreeCarrotsShopTime;    ///< free-carrots cooldown start; mirror freeCarrotsShopOA
    engine::DateTime CarrotsShopSuscription; ///< cash shop subscription; no mirror
    engine::DateTime ShopStartTime;          ///< written at a new game only; no mirror
    engine::DateTime GameStartTime;          ///< base of the daily prize; mirror gameStartOA
    engine::DateTime activityStartTime;      ///< start of the current activity; mirror activityStartOA
    engine::DateTime AwayTime;               ///< last leave or save; mirror awayTimeOA
    GameManager::Location location = GameManager::Location::MushroomVillage;
    int currentActivity = 0;
    int NextActivity = 0;                                                ///< queued next activity
    bool Free = true;                                                    ///< read by nothing
    std::optional<std::vector<bool>> itemsbought;                        ///< legacy
    std::optional<std::vector<int>> ShopCurrent;                         ///< legacy
    std::optional<std::vector<int>> inventory;                           ///< legacy
    int carrots = 0;                                                     ///< the currency
    std::optional<engine::List<int>> diaryNum;                           ///< legacy
    std::optional<engine::List<std::string>> diaryDate;                  ///< legacy
    std::optional<std::vector<GameManager::Mail>> savedMail;             ///< legacy
    std::optional<std::vector<int>> friendship;                          ///< legacy; moved into charSave at load
    std::optional<std::vector<bool>> virginBroke;                        ///< legacy companion of friendship
    bool notification = false;                                           ///< local notifications allowed
    float volumn = 0;                                                    ///< music volume 0..1
    float sfx = 0;                                                       ///< sound-effect volume 0..1
    int happiness = 0;                                                   ///< set to 100 at every load
    int hunger = 0;                                                      ///< read by nothing
    engine::DateTime travelStartTime;                                    ///< start of the blimp travel; mirror travelTimeOA
    int travelTime = 0;                                                  ///< length of the travel
    std::optional<engine::List<CubicleSleepTime::SleepSave>> savedSleep; ///< named time-stamped flags
    bool reviewed = false;
    bool helpViewed = false;                                                ///< help page seen
    std::optional<engine::List<GameManager::InventoryItem>> inventoryItems; ///< the grid, in slot order
    std::optional<engine::List<int>> gachaCollected;                        ///< capsule numbers collected
    LocalisationHelper::Language language = LocalisationHelper::Language::EN;
    int fertiliser = 0;                                               ///< fertiliser bags owned, 0..3
    std::optional<engine::List<int>> fishVirginity;                   ///< legacy
    int tutorialProgress = 0;                                         ///< unforced saves only above 4
    std::optional<engine::List<ShopUIPage::ShopSave>> shopSaveStates; ///< stock of each shop
    std::optional<engine::List<DiaryPage::DiarySave>> diarySaves;     ///< unlocked diary entries
    int lastDiaryPage = -1;                                           ///< last diary entry shown
    int carrotFertilised = 0;                                         ///< fertiliser on the growing crop
    bool trainstationOpened = false;                                  ///< legacy
    int dayToReview = 0;
    int carrotTime = 0;           ///< quick-growth harvests of a new game
    double carrotStartOA = 0;     ///< OA mirror of CarrotStartTime
    float gameStartOA = 0;        ///< OA mirror of GameStartTime
    double freeCarrotsShopOA = 0; ///< OA mirror of FreeCarrotsShopTime
    float activityStartOA = 0;    ///< OA mirror of activityStartTime
    float awayTimeOA = 0;         ///< OA mirror of AwayTime
    float travelTimeOA = 0;       ///< OA mirror of travelStartTime
    double fishLastDateOA = 0;    ///< OA mirror of fishLastDate
    bool cloudDisabled = false;
    GameManager::Location travelLocation = GameManager::Location::MushroomVillage; ///< target of the travel
    std::optional<engine::List<FishingScript::FishSave>> fishSave;                 ///< first catch per fish
    std::optional<engine::List<GameManager::Characters::CharacterSave>> charSave;  ///< friendship, rebuilt at every save
    float dlcLastCheckOA = 0;                                                      ///< legacy
    int recyclables = 0;                                                           ///< items recycled
    std::optional<engine::List<std::string>> nonfriendablesMet;                    ///< legacy
    std::optional<engine::List<GameManager::NonfriendableData>> nonfriendableData;
    float lastCloudSaveOA = 0;             ///< behind SaveManager::LastCloudSave
    int maxExploration = 0;                ///< longest deep-forest walk
    int currExploration = 0;               ///< current deep-forest walk
    std::optional<std::vector<int>> stats; ///< the eight game-over stats
    int deaths = 0;                        ///< game-overs so far

    /// A record with the values of a new game started at `now` (the game clock).
    static Save NewGame(engine::DateTime now);

    template <class V> void Reflect(V& v) {
        v.Field("noAds", noAds);
        v.Field("photoSaves", photoSaves);
        v.Field("firstLandVuredudiz", firstLandVuredudiz);
        v.Field("useNewGamePackage", useNewGamePackage);
        v.Field("superFertiliser", superFertiliser);
        v.Field("userSuperFertiliser", userSuperFertiliser);
        v.Field("fishLastDate", fishLastDate, engine::kNoJson);
        v.Field("fishSpeedUp", fishSpeedUp);
        v.Field("vipDateTime", vipDateTime, engine::kNoJson);
        v.Field("vipDateTimeOA", vipDateTimeOA);
        v.Field("vipCard", vipCard);
        v.Field("vipMonthLocal", vipMonthLocal);
        v.Field("promoCodeList", promoCodeList);
        v.Field("dailyPrizeNum", dailyPrizeNum);
        v.Field("collectCarrot", collectCarrot);
        v.Field("firstDiaryDate", firstDiaryDate);
        v.Field("SecondDiaryDate", SecondDiaryDate);
        v.Field("CarrotStartTime", CarrotStartTime, engine::kNoJson);
        v.Field("premiumUser", premiumUser);
        v.Field("FreeCarrotsShopTime", FreeCarrotsShopTime, engine::kNoJson);
        v.Field("CarrotsShopSuscription", CarrotsShopSuscription, engine::kNoJson);
        v.Field("ShopStartTime", ShopStartTime, engine::kNoJson);
        v.Field("GameStartTime", GameStartTime, engine::kNoJson);
        v.Field("activityStartTime", activityStartTime, engine::kNoJson);
        v.Field("AwayTime", AwayTime, engine::kNoJson);
        v.Field("location", location);
        v.Field("currentActivity", currentActivity);
        v.Field("NextActivity", NextActivity);
        v.Field("Free", Free);
        v.Field("itemsbought", itemsbought);
        v.Field("ShopCurrent", ShopCurrent);
        v.Field("inventory", inventory);
        v.Field("carrots", carrots);
        v.Field("diaryNum", diaryNum);
        v.Field("diaryDate", diaryDate);
        v.Field("savedMail", savedMail);
        v.Field("friendship", friendship);
        v.Field("virginBroke", virginBroke);
        v.Field("notification", notification);
        v.Field("volumn", volumn);
        v.Field("sfx", sfx);
        v.Field("happiness", happiness);
        v.Field("hunger", hunger);
        v.Field("travelStartTime", travelStartTime, engine::kNoJson);
        v.Field("travelTime", travelTime);
        v.Field("savedSleep", savedSleep);
        v.Field("reviewed", reviewed);
        v.Field("helpViewed", helpViewed);
        v.Field("inventoryItems", inventoryItems);
        v.Field("gachaCollected", gachaCollected);
        v.Field("language", language);
        v.Field("fertiliser", fertiliser);
        v.Field("fishVirginity", fishVirginity);
        v.Field("tutorialProgress", tutorialProgress);
        v.Field("shopSaveStates", shopSaveStates);
        v.Field("diarySaves", diarySaves);
        v.Field("lastDiaryPage", lastDiaryPage);
        v.Field("carrotFertilised", carrotFertilised);
        v.Field("trainstationOpened", trainstationOpened);
        v.Field("dayToReview", dayToReview);
        v.Field("carrotTime", carrotTime);
        v.Field("carrotStartOA", carrotStartOA);
        v.Field("gameStartOA", gameStartOA);
        v.Field("freeCarrotsShopOA", freeCarrotsShopOA);
        v.Field("activityStartOA", activityStartOA);
        v.Field("awayTimeOA", awayTimeOA);
        v.Field("travelTimeOA", travelTimeOA);
        v.Field("fishLastDateOA", fishLastDateOA);
        v.Field("cloudDisabled", cloudDisabled);
        v.Field("travelLocation", travelLocation);
        v.Field("fishSave", fishSave);
        v.Field("charSave", charSave);
        v.Field("dlcLastCheckOA", dlcLastCheckOA);
        v.Field("recyclables", recyclables);
        v.Field("nonfriendablesMet", nonfriendablesMet);
        v.Field("nonfriendableData", nonfriendableData);
        v.Field("lastCloudSaveOA", lastCloudSaveOA);
        v.Field("maxExploration", maxExploration);
        v.Field("currExploration", currExploration);
        v.Field("stats", stats);
        v.Field("deaths", deaths);
    }
};
