#pragma once
// Holds the one live save record and keeps it on the device in two forms: the save file
// ("savedGames.gd" in the data folder, MS-NRBF), written at every save and read first at load, and
// a JSON copy in the preference "save", the fallback, which the loading scene also reads before
// the game manager exists. Each save offers the JSON to the cloud-archive receiver. A wipe leaves
// the marker "newSave" there, so the next start begins a new game. Static; main thread only.
//
// Nothing stored is ever destroyed by a failure: the file is replaced atomically, and a save file
// or JSON copy that cannot be read is moved aside under a dated name in the data folder
// ("savedGames.gd.unreadable-20261227-083000", "save-pref.unreadable-20261227-083000.json").

#include "core/GameManager.h"
#include "platform/DateTime.h"
#include "platform/Reflect.h"

#include <string>
#include <string_view>
#include <vector>

class Item;

class SaveManager {
  public:
    enum class CloudStatus : int {
        NONE = 0,
        PENDING = 1,
        INITIALISED = 2,
        FAILED = 3
    };

    static inline constexpr std::string_view kPrefKey = "save";          ///< preference of the JSON copy
    static inline constexpr std::string_view kNewSaveMarker = "newSave"; ///< "save" holding this: start a new game
    static inline constexpr std::string_view kFileName = "savedGames.gd";

    static GameManager::Save save;  ///< the live record; every subsystem reads and writes it directly
    static CloudStatus cloudStatus; ///< stays NONE in this edition

    /// save.lastCloudSaveOA as a date-time; setting narrows the OA date to a float.
    static engine::DateTime LastCloudSave();
    static void SetLastCloudSave(engine::DateTime value);

    // saving
    /// Writes the JSON copy (when the rewrite rule allows), the save file, and offers the cloud text.
    /// Unforced saves do nothing while the tutorial is at step 4 or below.
    static void SaveGame(bool force = false);
    /// Before a write: stats made when absent, away time stamped, friendship copied from the
    /// character cache, diary mirrors written.
    static void PreprocessSave();
    /// Hands the cloud text to the cloud-archive receiver.
    static void CloudSave(const std::string& jsonSave);
    /// The cloud text of a JSON copy: every "_" replaced by "=" (the receiver turns them back).
    static std::string CloudText(std::string_view json);

    // loading
    /// The save file, else the cloud archive, else the JSON copy; when none gives a record, a new
    /// game. Then PostProcessSave.
    static void LoadGame();
    /// False when there is no save file. A file that cannot be read is moved aside and the JSON
    /// copy loaded instead (a new game when that fails too); true either way.
    static bool NativeLoad();
    /// False when the cloud-archive receiver holds no archive or it does not parse.
    static bool CloudLoad();
    /// False when there is no JSON copy or it does not parse (it is then moved aside). The marker
    /// starts a new game and gives true.
    static bool LoadFromJSON();
    /// Makes save.stats when it is absent.
    static void PostProcessSave();

    // what is stored
    /// BinarySaveExists() or JSONSaveExists(); both always run (each logs).
    static bool SaveExists();
    static bool LocalSaveExists();
    static bool BinarySaveExists();
    static bool JSONSaveExists();
    static bool CloudSaveExists() { return false; }
    /// The text of the preference "save": a JSON copy, the marker, or empty.
    static std::string GetJsonSave();
    /// The record in the preference "save" as stored (mirrors not applied); a default record when
    /// there is none or it does not parse.
    static GameManager::Save GetJSONRaw();
    /// Deletes every preference and the save file, then leaves the marker, flushed to disk.
    static void WipeData();

    /// Path of the save file in the current data folder.
    static std::string SaveFilePath();
    /// Brings back the date-times the JSON copy leaves out from their OA mirrors: the eight mirrored
    /// dates, and each named flag's time where its mirror is set.
    static void RestoreDatesFromMirrors(GameManager::Save& record);

    // cloud status bookkeeping (no callers in this edition)
    static void Init();
    static void Initialised(bool success);

    /// UTF-8 text to standard Base64 and back. Decoding text that is not Base64 logs an error
    /// and gives "".
    static std::string Base64Encode(const std::string& text);
    static std::string Base64Decode(const std::string& base64);

    // ---- named flags (core/SaveManagerFlags.cpp) ----
    // Save.savedSleep: named flags stamped with the game clock when last set. Names compare
    // exactly (case-sensitive, no slug key); each operation acts on the first entry of a name.
    // None of them arms the delayed save: the callers that need one arm it.
    /// Re-stamps the flag now, or appends a new one stamped now. Creates the list when absent.
    static void SaveSleep(std::string_view name);
    /// Removes the first entry of that name, if any. Creates the list when absent.
    static void RemoveSleep(std::string_view name);
    /// An entry of that name exists; false, and the list left absent, when there is none.
    static bool SaveSleepExists(std::string_view name);
    /// `any`: at least one of the names exists (false for none); else every name exists (true
    /// for none). Stops at the first name that decides.
    static bool SaveSleepExists(const std::vector<std::string>& names, bool any);
    /// The first entry of that name, or null (also when the list is absent). Valid until the list
    /// next changes.
    static CubicleSleepTime::SleepSave* GetSleepSave(std::string_view name);

    // ---- inventory (core/SaveManagerInventory.cpp) ----
    // Save.inventoryItems in grid order: one slot per item with its quantity, hidden items at the
    // front, empty slots kept as holes, a slot removed once its quantity reaches 0. A slot matches
    // a name when their slug keys are equal (an empty slot matches nothing); the first match is
    // used. Item numbers index the catalogue (NibuItemData::Instance()).
    /// One more of the item: its slot's quantity + 1; else a new slot (hidden: at the front;
    /// visible: in the first hole, else at the end). A name not in the catalogue adds nothing.
    /// Arms the delayed save.
    static void AddInventoryItem(std::string_view name);
    static void AddInventoryItem(const Item& item);
    /// By catalogue index; an index outside the catalogue logs an error and adds nothing.
    static void AddInventoryItem(int num);
    /// Takes `numRemove` from the first matching slot and deletes the slot at 0 or below. Arms the
    /// delayed save.
    static void RemoveInventoryItem(std::string_view itemName, int numRemove);
    static void RemoveInventoryItem(const Item& item, int numRemove);
    /// By catalogue index; an index outside the catalogue logs an error and removes nothing.
    static void RemoveInventoryItem(int itemNum, int numRemove);
    /// True for 0 (no item); else some slot holds item `itemNum`, slots named exactly
    /// "Super Fertilizer" not counting.
    static bool HasInventoryItem(int itemNum);
    static bool HasInventoryItem(std::string_view itemName);
    static bool HasInventoryItem(const Item& item);
    /// Quantity of the first matching slot, else 0.
    static int NumberOfInventoryItem(const Item& item);
    static int NumberOfInventoryItem(int itemNumber);
    /// The grid drag: onto an occupied slot the source moves there (the slots between shift by
    /// one); onto a hole or past the end (padded with holes) the source's contents move there
    /// and leave a hole. Does not arm the delayed save.
    static void ShiftInventoryItem(int oldIndex, int newIndex);
    /// The swapping drag: inside the grid the two slots swap; past the end as ShiftInventoryItem.
    static void MoveInventoryItem(int oldIndex, int newIndex);
    /// Slots whose catalogue item exists and whose type holds every flag of `itemType` (0 counts
    /// every catalogued slot).
    static int ItemCount(int itemType);
    /// Reorders the grid: hidden slots first, then (tab not 0) the slots of type `tab`, then the
    /// rest, each group in its former order; holes go last.
    static void SortInventoryByType(int tab);
    /// Sum of the quantities of food slots.
    static int NumberFoodLeft();
    /// The item of a food slot picked at random (shuffle generator); null when there is no food.
    static const Item* GetRandomFood();
    /// Deletes every slot whose name is not in the catalogue (holes too) or that holds a hidden item.
    static void RemoveGarbageItems();

    // ---- capsule collection and diary ----
    /// Adds a capsule number to Save.gachaCollected (made when absent) and arms the delayed save;
    /// false when it was already there.
    static bool SaveGacha(int gachaNum);
    /// The capsule number is collected. Makes the list when absent.
    static bool HasGacha(int gachaNum);
    /// Some entry of Save.diarySaves has that diary number.
    static bool DiaryCollected(int diaryNum);

  private:
    /// Rebuilds the inventory page's grid and, when asked, the bag menu's (ItemScroll::Check).
    static void RefreshItemGrids(bool itemsMenuToo);
    static bool ShouldRewriteJsonCopy(bool force);
    static void StartNewGame();
};

NIBU_REFLECT_ENUM(SaveManager::CloudStatus, "SaveManager+CloudStatus", {"NONE", SaveManager::CloudStatus::NONE},
                  {"PENDING", SaveManager::CloudStatus::PENDING}, {"INITIALISED", SaveManager::CloudStatus::INITIALISED},
                  {"FAILED", SaveManager::CloudStatus::FAILED});
