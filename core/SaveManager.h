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

  private:
    static bool ShouldRewriteJsonCopy(bool force);
    static void StartNewGame();
};

NIBU_REFLECT_ENUM(SaveManager::CloudStatus, "SaveManager+CloudStatus", {"NONE", SaveManager::CloudStatus::NONE},
                  {"PENDING", SaveManager::CloudStatus::PENDING}, {"INITIALISED", SaveManager::CloudStatus::INITIALISED},
                  {"FAILED", SaveManager::CloudStatus::FAILED});
