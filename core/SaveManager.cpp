#include "core/SaveManager.h"

#include "core/GameArchive.h"
#include "core/GameManagerSave.h"
#include "platform/AtomicFile.h"
#include "platform/Device.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Nrbf.h"
#include "platform/Prefs.h"
#include "platform/Statics.h"
#include "ui/UIController.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

GameManager::Save SaveManager::save;
SaveManager::CloudStatus SaveManager::cloudStatus = SaveManager::CloudStatus::NONE;

[[maybe_unused]] static const int kSaveManagerStatics = engine::Statics::Register(
    [] {
        SaveManager::save = GameManager::Save{};
        SaveManager::cloudStatus = SaveManager::CloudStatus::NONE;
    },
    "SaveManager");

namespace {

using engine::Log;

const std::string kPrefKey(SaveManager::kPrefKey);
const std::string kNewSaveMarker(SaveManager::kNewSaveMarker);

/// The load's notes go to the settings page's debug text; before the UI exists, to the log.
void DebugText(const std::string& text) {
    if (UIController::instance != nullptr)
        UIController::instance->AddDebugText(text);
    else
        Log::Info(text);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

/// `stem` + `suffix`, or with "-2", "-3" ... before the suffix when that name is taken.
std::string FreeName(const std::string& stem, const std::string& suffix) {
    std::string name = stem + suffix;
    for (int n = 2; FileExists(name) && n < 10000; ++n)
        name = stem + "-" + std::to_string(n) + suffix;
    return name;
}

/// How messages name the JSON copy, with the store's file, so that a player or tester can find it.
std::string CopyName() {
    return "JSON copy (preference \"save\" in " + engine::Prefs::FilePath() + ")";
}

std::string Stamp() {
    return GameManager::CurrentTime().Format("yyyyMMdd-HHmmss");
}

/// Keeps an unreadable save file for the player's sake: the next save would otherwise replace it.
void MoveFileAside(const std::string& path) {
    const std::string target = FreeName(path + ".unreadable-" + Stamp(), "");
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        Log::Error("Cloud Save - could not move the unreadable save file " + path + " aside to " + target + ": " + ec.message());
        return;
    }
    Log::Warning("Cloud Save - the unreadable save file " + path + " was moved aside to " + target);
}

/// Moves a JSON copy that does not parse out of the preference into a file of the data folder.
/// The preference is deleted only once the text is safe in that file.
void MoveCopyAside(const std::string& text) {
    const std::string target = FreeName(engine::Device::PersistentDataPath() + "/save-pref.unreadable-" + Stamp(), ".json");
    std::string error;
    if (!engine::AtomicFile::Write(target, text, &error)) {
        Log::Error("Cloud Save - could not keep the unreadable " + CopyName() + ": " + error);
        return;
    }
    engine::Prefs::DeleteKey(kPrefKey);
    engine::Prefs::Save();
    Log::Warning("Cloud Save - the unreadable " + CopyName() + " was moved to " + target);
}

} // namespace

engine::DateTime SaveManager::LastCloudSave() {
    return engine::DateTime::FromOADateFloat(save.lastCloudSaveOA);
}

void SaveManager::SetLastCloudSave(engine::DateTime value) {
    save.lastCloudSaveOA = value.ToOADateFloat();
}

std::string SaveManager::SaveFilePath() {
    return engine::Device::PersistentDataPath() + "/" + std::string(kFileName);
}

// --- saving ---------------------------------------------------------------------------------

void SaveManager::SaveGame(bool force) {
    if (save.tutorialProgress <= 4 && !force) return;
    Log::Info("Cloud Save - Saving game...");
    PreprocessSave();

    const std::string json = engine::json::ToJsonText(save);
    const std::string cloud = CloudText(json);

    if (ShouldRewriteJsonCopy(force)) {
        engine::Prefs::SetString(kPrefKey, json);
        // On disk at once: the copy is the fallback for a file that cannot be read, and the
        // loading scene reads it in the next run.
        engine::Prefs::Save();
    }

    // Written whole to a temporary and renamed over the old file: a crash mid-write leaves the
    // previous save, never half of one.
    const std::string path = SaveFilePath();
    std::string error;
    if (!engine::AtomicFile::Write(path, engine::nrbf::Write(save), &error))
        Log::Error("Cloud Save - Save binary failed! (" + error + ")");

    CloudSave(cloud);
}

bool SaveManager::ShouldRewriteJsonCopy(bool force) {
    if (force || !engine::Prefs::HasKey(kPrefKey)) return true;
    const std::string stored = engine::Prefs::GetString(kPrefKey);
    if (stored == kNewSaveMarker) return true;

    // A live record that lost diary entries must not replace a copy that still has them. A missing
    // list holds no entries, on either side: a record without one still rewrites a copy without one.
    std::size_t storedEntries = 0;
    GameManager::Save copy;
    std::string error;
    if (engine::json::FromJsonText(stored, copy, &error)) {
        storedEntries = copy.diarySaves ? copy.diarySaves->size() : 0;
    } else {
        // Not a copy worth keeping in place: once it is safe in a file this save replaces it; if it
        // could not be kept, it counts as holding no diary entries.
        Log::Error("Cloud Save - the " + CopyName() + " does not parse (" + error + "); this save replaces it");
        MoveCopyAside(stored);
        if (!engine::Prefs::HasKey(kPrefKey)) return true;
    }
    const std::size_t liveEntries = save.diarySaves ? save.diarySaves->size() : 0;
    return liveEntries >= storedEntries;
}

void SaveManager::PreprocessSave() {
    if (!save.stats) save.stats = std::vector<int>{5, 1, 1, 1, 1, 1, 1, 20};

    const engine::DateTime now = GameManager::CurrentTime();
    save.AwayTime = now;
    save.awayTimeOA = now.ToOADateFloat();

    // Friendship lives in the character cache; without a game manager there is no cache to copy
    // and the record keeps the copy it has.
    if (GameManager::instance != nullptr) {
        engine::List<GameManager::Characters::CharacterSave> copies;
        copies.reserve(GameManager::instance->_Characters.size());
        for (const GameManager::Characters& c : GameManager::instance->_Characters) {
            copies.push_back(GameManager::Characters::CharacterSave{
                .name = c.name,
                .friendshipLevel = c.friendShiplevel,
                .virginBroke = c.virginBroke,
                .conditionsFulfilled = std::nullopt,
                .conditions = c.conditions,
                .lastTalkOA = c.lastTalkDate.ToOADateFloat(),
            });
        }
        save.charSave = std::move(copies);
    }

    if (save.diarySaves) {
        for (DiaryPage::DiarySave& d : *save.diarySaves)
            d.dateAchievedOA = d.dateAchieved.ToOADateFloat();
    }
}

std::string SaveManager::CloudText(std::string_view json) {
    std::string cloud(json);
    std::replace(cloud.begin(), cloud.end(), '_', '=');
    return cloud;
}

void SaveManager::CloudSave(const std::string& jsonSave) {
    // The receiver is made by the launch scene; a save before it exists has no one to offer to.
    if (GameArchive::instance != nullptr) GameArchive::instance->setGameArchive("1", jsonSave);
}

// --- loading --------------------------------------------------------------------------------

void SaveManager::LoadGame() {
    if (!NativeLoad() && !CloudLoad() && !LoadFromJSON()) {
        // Only a JSON copy that does not parse gets here (the caller checked SaveExists); it has
        // been moved aside, so the new game overwrites nothing.
        StartNewGame();
    }
    PostProcessSave();
}

bool SaveManager::NativeLoad() {
    const std::string path = SaveFilePath();
    if (!FileExists(path)) return false;
    engine::AtomicFile::RemoveStaleTemporaries(path);
    DebugText("loading from binary");

    std::string bytes;
    std::string error;
    GameManager::Save loaded;
    if (engine::AtomicFile::ReadAll(path, bytes, &error) && engine::nrbf::Read(bytes, loaded, &error)) {
        save = std::move(loaded);
        return true;
    }

    Log::Error("Cloud Save - the save file " + path + " could not be read: " + error);
    DebugText("Cloud Save - local save failed to load");
    MoveFileAside(path);
    if (!LoadFromJSON()) StartNewGame();
    return true;
}

bool SaveManager::CloudLoad() {
    if (GameArchive::instance == nullptr || GameArchive::instance->cloudData.gameArchive.empty()) return false;
    const std::string text = GameArchive::instance->cloudData.gameArchive;
    Log::Info(text);
    GameManager::Save loaded;
    std::string error;
    if (!engine::json::FromJsonText(text, loaded, &error)) {
        Log::Error("CloudLoad exception: " + error);
        return false;
    }
    RestoreDatesFromMirrors(loaded);
    save = std::move(loaded);
    return true;
}

bool SaveManager::LoadFromJSON() {
    if (!engine::Prefs::HasKey(kPrefKey)) return false;
    const std::string text = engine::Prefs::GetString(kPrefKey);
    if (text == kNewSaveMarker) {
        StartNewGame();
        return true;
    }

    DebugText("loading from preferences");
    GameManager::Save loaded;
    std::string error;
    if (!engine::json::FromJsonText(text, loaded, &error)) {
        Log::Error("Cloud Save - the " + CopyName() + " does not parse: " + error);
        MoveCopyAside(text);
        return false;
    }
    RestoreDatesFromMirrors(loaded);
    save = std::move(loaded);
    return true;
}

void SaveManager::RestoreDatesFromMirrors(GameManager::Save& r) {
    using engine::DateTime;
    r.CarrotStartTime = DateTime::FromOADate(r.carrotStartOA);
    r.GameStartTime = DateTime::FromOADateFloat(r.gameStartOA);
    r.activityStartTime = DateTime::FromOADateFloat(r.activityStartOA);
    r.AwayTime = DateTime::FromOADateFloat(r.awayTimeOA);
    r.travelStartTime = DateTime::FromOADateFloat(r.travelTimeOA);
    r.FreeCarrotsShopTime = DateTime::FromOADate(r.freeCarrotsShopOA);
    r.fishLastDate = DateTime::FromOADate(r.fishLastDateOA);
    r.vipDateTime = DateTime::FromOADateFloat(r.vipDateTimeOA);
    // Every stamp writes the flag's mirror too, so it is as good as the date it stands for; 0
    // is a flag never stamped, whose time stays 0001-01-01.
    if (r.savedSleep) {
        for (CubicleSleepTime::SleepSave& flag : *r.savedSleep) {
            if (flag.timedoneOA != 0) flag.timeDone = DateTime::FromOADateFloat(flag.timedoneOA);
        }
    }
}

void SaveManager::PostProcessSave() {
    if (!save.stats) save.stats = std::vector<int>{5, 1, 1, 1, 1, 1, 1, 20};
}

void SaveManager::StartNewGame() {
    if (GameManager::instance != nullptr) {
        GameManager::instance->NewSave();
        return;
    }
    // The loading scene peeks before the game manager exists; it gets the new-game record and
    // the game manager makes its own new game when it wakes.
    Log::Info("Cloud Save - new game record (no game manager yet)");
    save = GameManager::Save::NewGame(GameManager::CurrentTime());
}

// --- what is stored -------------------------------------------------------------------------

bool SaveManager::SaveExists() {
    const bool binary = BinarySaveExists();
    const bool json = JSONSaveExists();
    return binary || json;
}

bool SaveManager::LocalSaveExists() {
    return SaveExists();
}

bool SaveManager::BinarySaveExists() {
    if (!FileExists(SaveFilePath())) return false;
    Log::Info("Cloud Save - Local binary save exists!");
    return true;
}

bool SaveManager::JSONSaveExists() {
    if (!engine::Prefs::HasKey(kPrefKey)) return false;
    Log::Info("Cloud Save - Preference save exists!");
    return true;
}

std::string SaveManager::GetJsonSave() {
    return engine::Prefs::GetString(kPrefKey);
}

GameManager::Save SaveManager::GetJSONRaw() {
    GameManager::Save record;
    const std::string text = GetJsonSave();
    if (text.empty() || text == kNewSaveMarker) return record;
    std::string error;
    if (!engine::json::FromJsonText(text, record, &error))
        Log::Warning("Cloud Save - the " + CopyName() + " does not parse: " + error);
    return record;
}

void SaveManager::WipeData() {
    engine::Prefs::DeleteAll();
    const std::string path = SaveFilePath();
    std::error_code ec;
    if (FileExists(path) && !std::filesystem::remove(path, ec) && ec)
        Log::Error("Cloud Save - could not delete the save file " + path + ": " + ec.message());
    engine::AtomicFile::RemoveStaleTemporaries(path);
    engine::Prefs::SetString(kPrefKey, kNewSaveMarker);
    engine::Prefs::Save();
}

// --- cloud status ---------------------------------------------------------------------------

void SaveManager::Init() {
    Log::Info("Cloud Save - Init");
    cloudStatus = CloudStatus::PENDING;
}

void SaveManager::Initialised(bool success) {
    Log::Info(std::string("Cloud Save - Initialised, _success: ") + (success ? "True" : "False"));
    cloudStatus = success ? CloudStatus::INITIALISED : CloudStatus::FAILED;
}

// --- Base64 ---------------------------------------------------------------------------------

namespace {
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

std::string SaveManager::Base64Encode(const std::string& text) {
    std::string out;
    out.reserve((text.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        const std::uint32_t n = static_cast<std::uint8_t>(text[i]) << 16 | static_cast<std::uint8_t>(text[i + 1]) << 8 |
                                static_cast<std::uint8_t>(text[i + 2]);
        out += kBase64Alphabet[n >> 18 & 63];
        out += kBase64Alphabet[n >> 12 & 63];
        out += kBase64Alphabet[n >> 6 & 63];
        out += kBase64Alphabet[n & 63];
    }
    const std::size_t rest = text.size() - i;
    if (rest > 0) {
        std::uint32_t n = static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[i])) << 16;
        if (rest == 2) n |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[i + 1])) << 8;
        out += kBase64Alphabet[n >> 18 & 63];
        out += kBase64Alphabet[n >> 12 & 63];
        out += rest == 2 ? kBase64Alphabet[n >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::string SaveManager::Base64Decode(const std::string& base64) {
    // White space is skipped, as the usual decoders do; anything else outside the alphabet, or
    // padding anywhere but at the end, is refused.
    std::string digits;
    digits.reserve(base64.size());
    for (const char c : base64) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        digits += c;
    }
    std::size_t padding = 0;
    while (padding < 2 && padding < digits.size() && digits[digits.size() - 1 - padding] == '=')
        ++padding;
    if (digits.size() % 4 != 0) {
        Log::Error("Base64Decode: expected a multiple of 4 Base64 digits, found " + std::to_string(digits.size()));
        return {};
    }
    std::string out;
    out.reserve(digits.size() / 4 * 3);
    const std::size_t end = digits.size() - padding;
    std::uint32_t n = 0;
    int bits = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const int v = Base64Value(digits[i]);
        if (v < 0) {
            Log::Error("Base64Decode: expected a Base64 digit at position " + std::to_string(i) + ", found '" +
                       std::string(1, digits[i]) + "'");
            return {};
        }
        n = n << 6 | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(n >> bits & 0xFF);
        }
    }
    return out;
}
