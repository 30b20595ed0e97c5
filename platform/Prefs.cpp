/*
 * Holds typed key-value preferences in memory and stores them in one JSON file. Every access goes
 * through Loaded, which reads the file on first use; after that, lookups and changes work on the
 * single Store that S returns. Changes set its dirty flag and reach the disk when Save encodes and
 * writes the whole set. Load reports no failure to its caller: an unreadable file is moved aside
 * and logged, and the store starts empty. Encode and Decode touch no shared state and agree on one
 * form, such as {"version": 1, "values": {"coins": {"int": 5}}}.
 */
#include "platform/Prefs.h"

#include "platform/AtomicFile.h"
#include "platform/Device.h"
#include "platform/FileRead.h"
#include "platform/Json.h"
#include "platform/Log.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace engine {

namespace {

using Written = nlohmann::json; // the file as written: keys sorted
using Tree = json::Tree;        // the file as read, for Decode

// Written by Encode and demanded by Decode: a file with any other version counts as unreadable and
// is moved aside, so raising this number alone would make existing stores start empty.
constexpr int kFormatVersion = 1;

// The whole state of the module. path is set by Load, and dirty means that values holds changes
// not yet written by Save.
struct Store {
    bool loaded = false;
    std::string path;
    Prefs::Values values;
    bool dirty = false;
};

// A function-local static, built on first call, so preferences can be used from other files'
// static initialisers whatever their order.
Store& S() {
    static Store s;
    return s;
}

// A key as a JSON pointer token, for messages; very long keys are cut (at a character boundary).
std::string PointerToken(std::string_view key) {
    // The cut comes before the escaping, so no "~0" or "~1" is split. The shortened key has at
    // most 77 bytes, which ends the recursion after one level.
    if (key.size() > 80) {
        std::size_t cut = 77;
        // key[cut] is the first byte dropped. If it continues a UTF-8 character, the cut moves
        // back to that character's start: a three-byte character at bytes 76 to 78 moves it from
        // 77 to 76.
        while (cut > 0 && (static_cast<unsigned char>(key[cut]) & 0xC0) == 0x80)
            --cut;
        return PointerToken(key.substr(0, cut)) + "...";
    }
    std::string out;
    // The escapes of JSON pointers: "a/b~c" becomes "a~1b~0c", so a slash in a key does not look
    // like a path step.
    for (char ch : key) {
        if (ch == '~')
            out += "~0";
        else if (ch == '/')
            out += "~1";
        else
            out += ch;
    }
    return out;
}

const char* TypeName(const Tree& j) {
    return j.type_name();
}

// A found value for an error message, cut short: the culprit may be a whole save record.
std::string Describe(const Tree& j) {
    // The replace handler keeps dump from throwing on text that is not valid UTF-8.
    std::string text = j.dump(-1, ' ', false, Tree::error_handler_t::replace);
    if (text.size() > 60) {
        std::size_t cut = 57;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut; // whole characters only
        text = text.substr(0, cut) + "...";
    }
    return text;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// lstat does not follow links, so a link whose target is gone still counts as existing. Load then
// treats it as unreadable, and rename moves the link itself.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Keeps an unreadable store for whoever wants to look at it, and out of the way of the next save.
void MoveAside(const std::string& path, const std::string& reason) {
    std::string aside = path + ".corrupt-" + UtcStamp();
    // When the name is taken, as by a second damaged store within the same second, "-2", "-3" and
    // so on are tried up to "-999".
    for (int n = 2; Exists(aside) && n < 1000; ++n)
        aside = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    // A failed rename is logged, not passed on: the caller goes on with an empty store in either
    // case.
    if (::rename(path.c_str(), aside.c_str()) == 0) {
        Log::Error("Prefs: cannot read " + path + ": " + reason + "; moved it to " + aside + " and started with an empty store");
    } else {
        Log::Error("Prefs: cannot read " + path + ": " + reason + "; moving it to " + aside + " failed (" + std::strerror(errno) +
                   "), started with an empty store that the next save will write over it");
    }
}

void Load() {
    Store& s = S();
    // Set before anything can fail, so a damaged file is handled once and not again at each
    // access. Clearing the values and dirty here is also what makes Reload drop unsaved changes.
    s.loaded = true;
    s.dirty = false;
    s.values.clear();
    s.path = Device::PersistentDataPath() + "/prefs.json";
    // Nobody else writes this file, so any temporary beside it is left over from a killed process.
    AtomicFile::RemoveStaleTemporaries(s.path);
    // No file is the normal first start: an empty, unchanged store and no log entry.
    if (!Exists(s.path)) return;
    // Not a regular file (a named pipe, a folder, a device) or far too large: unreadable like any
    // damaged store, and moved aside the same way.
    std::string text, error;
    if (ReadRegularFile(s.path, Prefs::kMaxFileBytes, "a preferences store", text, error) != FileReadStatus::Ok) {
        MoveAside(s.path, error);
        return;
    }
    std::optional<Prefs::Values> values = Prefs::Decode(text, error);
    if (!values) {
        MoveAside(s.path, error);
        return;
    }
    // Reached with a fully decoded set; a file with one bad entry contributes nothing, since
    // Decode gives all entries or none.
    s.values = std::move(*values);
}

Store& Loaded() {
    Store& s = S();
    if (!s.loaded) Load();
    return s;
}

// Compares representations, not numbers: 0 and -0 count as different and a NaN equals itself. With
// == a change from 0 to -0 would be lost, and storing the same NaN again would mark the store
// dirty each time.
bool SameBits(float a, float b) {
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

bool Same(const Prefs::Value& a, const Prefs::Value& b) {
    // A change of type is a change even if the number is equal: int 1 and float 1 differ.
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) return SameBits(*f, std::get<float>(b));
    return a == b;
}

// The one way in for the three setters. Setting a key to the value it already has leaves dirty
// alone, so a following Save has nothing to write. A value of another type replaces the old one,
// type included.
void Put(std::string_view key, Prefs::Value value) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), std::move(value));
    } else if (!Same(it->second, value)) {
        it->second = std::move(value);
    } else {
        return;
    }
    s.dirty = true;
}

// Null both for a missing key and for one of another type; the getters turn either into the
// default, without converting between int and float. The pointer leads into the store, so the
// getters copy the value out at once.
template <class T> const T* FindAs(std::string_view key) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

} // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const int* v = FindAs<int>(key);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = FindAs<float>(key);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = FindAs<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
    Put(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool Prefs::HasKey(std::string_view key) {
    Store& s = Loaded();
    return s.values.find(key) != s.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    // Deleting a missing key is no change and does not cause a write.
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void Prefs::DeleteAll() {
    Store& s = Loaded();
    s.values.clear();
    // Even an empty store is written, so the keys also leave the file.
    s.dirty = true;
}

bool Prefs::Save() {
    Store& s = Loaded();
    // Without changes the file is not touched. This also holds after a damaged store was moved
    // aside: no new file appears until something is set or deleted.
    if (!s.dirty) return true;
    std::string error;
    if (!AtomicFile::Write(s.path, Encode(s.values), &error)) {
        Log::Error("Prefs: " + error);
        // dirty stays set, so the changes remain in memory and the next Save tries again.
        return false;
    }
    s.dirty = false;
    return true;
}

void Prefs::Reload() {
    Load();
}

std::optional<Prefs::Value> Prefs::Find(std::string_view key) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    return it->second;
}

// A reference to the live map, not a snapshot: later setters, deletions and Reload show through
// it, and can invalidate iterators into it.
const Prefs::Values& Prefs::All() {
    return Loaded().values;
}

std::string Prefs::FilePath() {
    return Loaded().path;
}

bool Prefs::HasUnsavedChanges() {
    return Loaded().dirty;
}

// Wraps each value in an object with one member that names its type, because a bare JSON number
// would not tell int 1 from float 1. JSON has no NaN or infinities, so those are written as
// strings.
std::string Prefs::Encode(const Values& values) {
    Written entries = Written::object();
    for (const auto& [key, value] : values) {
        Written entry = Written::object();
        if (const int* i = std::get_if<int>(&value)) {
            entry["int"] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            // A float widened to double and printed shortest-round-trip reads back as the same
            // double, which narrows back to the same float: bit-exact, -0 included.
            if (std::isnan(*f))
                entry["float"] = "NaN";
            else if (std::isinf(*f))
                entry["float"] = *f > 0 ? "Infinity" : "-Infinity";
            else
                entry["float"] = static_cast<double>(*f);
        } else {
            entry["string"] = std::get<std::string>(value);
        }
        entries[key] = std::move(entry);
    }
    Written root = Written::object();
    root["version"] = kFormatVersion;
    root["values"] = std::move(entries);
    // Indented by one tab per level. The replace handler substitutes invalid UTF-8 in keys and
    // strings; the default handler would throw and nothing would be saved.
    return root.dump(1, '\t', false, Written::error_handler_t::replace) + "\n";
}

// Checks from the outside in: syntax, root object, version, the values object, then each entry.
// The first problem fills error with its place in the file and ends the decoding; error is not
// written on success.
std::optional<Prefs::Values> Prefs::Decode(std::string_view text, std::string& error) {
    // The parser's message names line and column. It quotes the token it stopped in, which may be
    // long or not UTF-8: cut and masked.
    auto clean = [](std::string what) {
        // Cutting by bytes may split a character, but the loop below masks every byte from 0x80
        // up, so the result is plain ASCII. A cut message has 237 + 3 = 240 bytes.
        if (what.size() > 240) what = what.substr(0, 237) + "...";
        for (char& ch : what)
            if (static_cast<unsigned char>(ch) >= 0x80) ch = '?';
        return what;
    };
    // Depth bounded so that nothing below (the messages' descriptions of found values included)
    // recurses without limit; size bounded as the file is.
    const engine::json::ParseOptions options{.maxBytes = static_cast<std::size_t>(kMaxFileBytes)};
    engine::json::ParseFailure failure;
    std::string why;
    std::optional<Tree> parsed = engine::json::ParseTree(text, &why, options, &failure);
    if (!parsed) {
        switch (failure.kind) {
        case engine::json::ParseFailure::Kind::Syntax:
            error = "not JSON: parse error at " + clean(why);
            break;
        case engine::json::ParseFailure::Kind::TooDeep:
            error = "at " + clean(failure.pointer) + ": unreadable JSON: " + why;
            break;
        default: // a number beyond double, too long, out of memory
            error = "unreadable JSON: " + clean(why);
            break;
        }
        return std::nullopt;
    }
    const Tree& root = *parsed;
    if (!root.is_object()) {
        error = std::string("at /: expected an object, found ") + TypeName(root);
        return std::nullopt;
    }
    auto version = root.find("version");
    if (version == root.end()) {
        error = "at /version: missing; expected 1";
        return std::nullopt;
    }
    // The type is tested first: get would convert 1.0 to 1, and would throw for a string.
    if (!version->is_number_integer() || version->get<std::int64_t>() != kFormatVersion) {
        error = "at /version: expected 1, found " + Describe(*version);
        return std::nullopt;
    }
    auto entries = root.find("values");
    if (entries == root.end() || !entries->is_object()) {
        error = std::string("at /values: expected an object, found ") + (entries == root.end() ? "nothing" : TypeName(*entries));
        return std::nullopt;
    }

    Values values;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        const std::string where = "at /values/" + PointerToken(it.key());
        const Tree& entry = it.value();
        const char* expected = ": expected an object with one member \"int\", \"float\" or \"string\"";
        // Exactly one member, so the type is never ambiguous: {"int": 1, "float": 1} is refused
        // with "2 members", and {} with "0 members".
        if (!entry.is_object() || entry.size() != 1) {
            error =
                where + expected + ", found " + (entry.is_object() ? std::to_string(entry.size()) + " members" : TypeName(entry));
            return std::nullopt;
        }
        const auto member = entry.begin();
        const Tree& v = member.value();
        if (member.key() == "int") {
            bool ok = false;
            std::int64_t n = 0;
            // The parser keeps non-negative integers as unsigned. They are compared as such,
            // because a number above the signed 64-bit range would turn negative in a cast and
            // could pass as a valid int.
            if (v.is_number_unsigned()) {
                ok = v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
                n = ok ? static_cast<std::int64_t>(v.get<std::uint64_t>()) : 0;
            } else if (v.is_number_integer()) {
                n = v.get<std::int64_t>();
                // Negative numbers arrive here: -2147483648 is accepted, -2147483649 is not. A
                // number written with a fraction or exponent, such as 5.0, matches neither branch
                // and leaves ok false.
                ok = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
            }
            if (!ok) {
                error = where + "/int: expected a 32-bit integer, found " + Describe(v);
                return std::nullopt;
            }
            values.emplace(it.key(), static_cast<int>(n));
        } else if (member.key() == "float") {
            float f = 0;
            bool ok = true;
            if (v.is_number()) {
                double d = v.get<double>();
                // Checked as a double before narrowing, since converting a value beyond float's
                // range is undefined: 1e39 is refused. Integers are accepted too, so a
                // hand-written 2 reads as 2.0f.
                ok = std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
                f = ok ? static_cast<float>(d) : 0.0f;
            } else if (v == "NaN") {
                f = std::numeric_limits<float>::quiet_NaN();
            } else if (v == "Infinity") {
                f = std::numeric_limits<float>::infinity();
            } else if (v == "-Infinity") {
                f = -std::numeric_limits<float>::infinity();
            } else {
                ok = false;
            }
            if (!ok) {
                error = where + "/float: expected a number in float range, \"NaN\", \"Infinity\" or \"-Infinity\", found " +
                        Describe(v);
                return std::nullopt;
            }
            values.emplace(it.key(), f);
        } else if (member.key() == "string") {
            // Names the type found instead of quoting the value, which could be a large nested
            // object.
            if (!v.is_string()) {
                error = where + "/string: expected a string, found " + TypeName(v);
                return std::nullopt;
            }
            values.emplace(it.key(), v.get<std::string>());
        } else {
            // An unknown type name rejects the whole file rather than skipping the entry, which
            // the next Save would otherwise erase.
            error = where + expected + ", found \"" + member.key() + "\"";
            return std::nullopt;
        }
    }
    return values;
}

} // namespace engine
