#pragma once
// The preference store: small integer, float and string values by key that outlive the process
// (settings, tutorial steps, the save record's JSON copy). One file, "prefs.json" in the persistent
// data folder, read on first use.
//
// Values live in memory; Set/Delete change only memory, and Save() writes the whole store at once,
// atomically (AtomicFile), so a crash leaves either the previous file or the new one. The game calls
// Save() where it needs the values on disk; the host calls it when the engine shuts down. Unsaved
// changes are lost if the process dies first, as on the platforms the game was made for.
//
// A key holds one type at a time: setting another type replaces the value, and a getter asked for a
// type the key does not hold returns its default. A store file that cannot be read (not a regular
// file, larger than kMaxFileBytes, not JSON, JSON nested deeper than the JSON reader's bound, bytes
// after the value, or not the shape below) is moved aside as "prefs.json.corrupt-<UTC time>", an
// error naming both files is logged, and the game goes on with an empty store.
//
// File shape (keys sorted; floats written so they read back bit for bit, non-finite ones as the
// strings "NaN", "Infinity", "-Infinity"):
//     {"version": 1, "values": {"lang": {"int": 5}, "MUSIC_LEVEL": {"float": 0.8}, "save": {"string": "..."}}}
//
// Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Prefs {
  public:
    /// The largest store file read: room for a JSON copy of the save record at the JSON reader's
    /// 16 MiB bound, escaped, beside the settings.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{64} << 20;

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    /// Text should be UTF-8; the file gets U+FFFD for invalid sequences (memory keeps the bytes until the next load).
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes the store to its file when anything changed since the last load or save. False (and an
    /// error logged naming the file) when the write failed; the changes stay pending for the next Save.
    static bool Save();

    /// Drops the in-memory store, unsaved changes included, and reads the file of the current
    /// persistent data folder. Call after Device::SetPersistentDataPath.
    static void Reload();

    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    /// The value under `key` with its type, or nullopt (the host's dumps and expectations).
    static std::optional<Value> Find(std::string_view key);
    /// Every key and value, in key order.
    static const Values& All();

    /// The file the store was loaded from (and Save writes to).
    static std::string FilePath();
    /// True when there are changes that Save has not written yet.
    static bool HasUnsavedChanges();

    /// The file format, for tests and fuzzing: Encode never fails; Decode returns nullopt with
    /// `error` saying where the text departs from the shape ("at /values/lang: expected ...").
    static std::string Encode(const Values& values);
    static std::optional<Values> Decode(std::string_view text, std::string& error);
};

} // namespace engine
