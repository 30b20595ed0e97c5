#pragma once
// engine::json: the JSON form of reflected records, and a JSON tree for free-form messages.
//
// A record is written as an object of its public fields in the order of its Reflect list, compact
// ("{"carrots":3,"name":"Nibu"}") or pretty. Reading is forgiving where the player's data may be
// older or newer than the program (a missing key keeps the field as it was, an unknown key is
// ignored) and strict where the data is wrong (a key of the wrong type fails the whole read with an
// error naming the key's path, and the record is left untouched). Fields flagged kNoJson are
// neither written nor read.
//
// Value shapes (see platform/Reflect.h):
//   bool                  true / false
//   integers              JSON integers, range-checked for the field's type
//   float, double         the shortest text that reads back to the same bits (a float is read as
//                         a double and narrowed: in a Tree it is the double its text spells, and
//                         the two floats +-7.038531e-26, whose short text would narrow wrong, are
//                         held exactly); NaN and infinities are written as null (with a warning)
//                         and null reads back as NaN
//   std::string           a string; null reads as ""
//   enums                 their integer value; reading also takes the enum's name as a string
//   engine::DateTime      the stored 64-bit value (ticks with the kind bits) as an integer
//   records               objects; null reads as a default record
//   vector / List         arrays; null reads as empty
//   std::optional<T>      null for nullopt
//
// Nothing here throws out of the API, whatever the input. Strings that are not valid UTF-8 are
// written with U+FFFD in place of the bad bytes.

#include "platform/DateTime.h"
#include "platform/Reflect.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine::json {

/// A free-form JSON value with the keys of each object in the order they were written.
using Tree = nlohmann::ordered_json;

enum class Format {
    Compact, ///< no spaces or line breaks
    Pretty,  ///< four-space indents, one value per line
};

/// Limits for reading text from outside the program. Every reader of outside JSON (the preference
/// store, the JSON copy, archive replies, content files) parses through ParseTree, so the depth
/// bound below is the one bound of them all: nothing that walks a tree recursively goes deeper.
struct ParseOptions {
    std::size_t maxDepth = 512;                   ///< deepest nesting of arrays and objects
    std::size_t maxBytes = std::size_t{16} << 20; ///< longest text accepted
};

/// Why ParseTree refused a text, for readers that word their own messages.
struct ParseFailure {
    enum class Kind {
        None,
        Syntax,  ///< not JSON; the error starts "line L, column C: "
        Number,  ///< a number beyond the range of a double ("1e400")
        TooDeep, ///< nesting deeper than ParseOptions::maxDepth
        TooLong, ///< more bytes than ParseOptions::maxBytes
        Other,   ///< out of memory
    };
    Kind kind = Kind::None;
    /// TooDeep: the JSON pointer of the array or object one level too deep ("/values/k/0/0");
    /// cut after kPointerBytes bytes with "..." added.
    std::string pointer;
    static constexpr std::size_t kPointerBytes = 200;
};

/// Parses JSON text. On failure returns std::nullopt and, when error is given, sets it to where and
/// why ("line 1, column 9: syntax error ..."; "offset 512: nesting deeper than 512 levels"), and
/// when failure is given, what kind of failure it was. Only white space may follow the value (a NUL
/// byte does not end the text). Duplicate keys: the last value wins, at the first key's place.
std::optional<Tree> ParseTree(std::string_view text, std::string* error, const ParseOptions& options = {},
                              ParseFailure* failure = nullptr);

/// The text of a tree.
std::string TreeText(const Tree& tree, Format format = Format::Compact);

namespace detail {

template <class> inline constexpr bool kUnsupportedShape = false;

/// What a JSON value is, for error messages ("a string", "null", "2.5").
std::string Describe(const Tree& value);
/// Reads an integer in [min, max]. A float JSON number counts when it is integral (3.0, 1e3): hand
/// edits and other writers produce them. On failure sets problem to "expected ..., found ...".
bool ReadInteger(const Tree& value, long long min, long long max, long long& out, std::string& problem);
/// Reads any number (null gives NaN, as NaN and infinities are written as null).
bool ReadNumber(const Tree& value, double& out);
/// The number a float is written as: the double of the float's shortest text, so that the tree
/// prints "0.1" for 0.1f and the text reads back, narrowed to float, to the same bits.
Tree FloatTree(float value, const std::string& path);
Tree DoubleTree(double value, const std::string& path);

/// Writes values; keeps the path of the value being written for the warnings on non-finite numbers.
class Writer {
  public:
    template <class T> Tree Value(const T& value);
    std::string path;
};

class FieldWriter {
  public:
    FieldWriter(Writer& writer, Tree& object) : writer_(writer), object_(object) {}
    template <class F> void Field(std::string_view name, F& value, unsigned flags = kFieldDefault) {
        if (flags & kNoJson) return;
        const std::size_t mark = writer_.path.size();
        if (mark != 0) writer_.path += '.';
        writer_.path += name;
        object_[std::string(name)] = writer_.Value(static_cast<const F&>(value));
        writer_.path.resize(mark);
    }

  private:
    Writer& writer_;
    Tree& object_;
};

template <class T> Tree Writer::Value(const T& value) {
    if constexpr (IsOptional<T>::value) {
        if (!value) return Tree(nullptr);
        return Value(*value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return Tree(value);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return Tree(static_cast<std::int64_t>(value.ToBinaryRaw()));
    } else if constexpr (ReflectedEnum<T>) {
        return Value(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(kUnsupportedShape<T>, "an enum field needs NIBU_REFLECT_ENUM");
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>)
            return Tree(static_cast<std::int64_t>(value));
        else
            return Tree(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatTree(value, path);
    } else if constexpr (std::is_same_v<T, double>) {
        return DoubleTree(value, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Tree(value);
    } else if constexpr (IsVector<T>::value || IsList<T>::value) {
        Tree array = Tree::array();
        auto& items = array.template get_ref<Tree::array_t&>();
        items.reserve(value.size());
        const std::size_t mark = path.size();
        std::size_t index = 0;
        for (const auto& item : value) {
            path += '[';
            path += std::to_string(index++);
            path += ']';
            items.push_back(Value(static_cast<const typename T::value_type&>(item)));
            path.resize(mark);
        }
        return array;
    } else if constexpr (Reflected<T>) {
        Tree object = Tree::object();
        FieldWriter fields(*this, object);
        ReflectConst(value, fields);
        return object;
    } else {
        static_assert(kUnsupportedShape<T>, "not a value shape of platform/Reflect.h");
    }
}

/// Reads values; stops at the first error, which names the path of the value being read.
class Reader {
  public:
    explicit Reader(std::string* error) : error_(error) {}
    template <class T> bool Value(const Tree& json, T& out);
    template <class T> bool Record(const Tree& json, T& out);
    /// Records "path: expected <expected>, found <what json is>"; returns false.
    bool Fail(std::string_view expected, const Tree& json);
    /// Records "path: <problem>"; returns false.
    bool Fail(std::string_view problem);

    std::string path;

  private:
    std::string* error_;
};

class FieldReader {
  public:
    FieldReader(Reader& reader, const Tree& object) : reader_(reader), object_(object) {}
    template <class F> void Field(std::string_view name, F& value, unsigned flags = kFieldDefault) {
        if (!ok_ || (flags & kNoJson)) return;
        const auto found = object_.find(name);
        if (found == object_.end()) return; // missing: the field keeps what it had
        const std::size_t mark = reader_.path.size();
        if (mark != 0) reader_.path += '.';
        reader_.path += name;
        ok_ = reader_.Value(*found, value);
        reader_.path.resize(mark);
    }
    bool ok() const { return ok_; }

  private:
    Reader& reader_;
    const Tree& object_;
    bool ok_ = true;
};

template <class T> bool Reader::Record(const Tree& json, T& out) {
    if (!json.is_object()) return Fail("an object", json);
    FieldReader fields(*this, json);
    out.Reflect(fields);
    return fields.ok();
}

template <class T> bool Reader::Value(const Tree& json, T& out) {
    if constexpr (IsOptional<T>::value) {
        if (json.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type value = out ? *out : typename T::value_type{};
        if (!Value(json, value)) return false;
        out = std::move(value);
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return Fail("a boolean", json);
        out = json.template get<bool>();
        return true;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        if (!json.is_number()) return Fail("a date-time as an integer", json);
        long long raw = 0;
        std::string problem;
        if (!ReadInteger(json, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), raw,
                         problem)) {
            return Fail(problem);
        }
        if (!DateTime::IsValidBinaryRaw(raw)) return Fail("a date-time with ticks up to 9999-12-31", json);
        out = DateTime::FromBinaryRaw(raw);
        return true;
    } else if constexpr (ReflectedEnum<T>) {
        using U = std::underlying_type_t<T>;
        if (json.is_string()) {
            if (EnumFromName(json.template get_ref<const std::string&>(), out)) return true;
            return Fail(std::string("a name of ") + std::string(EnumTraits<T>::typeName), json);
        }
        if (!json.is_number()) {
            return Fail(std::string("an integer or a name of ") + std::string(EnumTraits<T>::typeName), json);
        }
        long long v = 0;
        std::string problem;
        if (!ReadInteger(json, std::numeric_limits<U>::min(), std::numeric_limits<U>::max(), v, problem)) {
            return Fail(problem);
        }
        out = static_cast<T>(static_cast<U>(v));
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(kUnsupportedShape<T>, "an enum field needs NIBU_REFLECT_ENUM");
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(std::is_signed_v<T> || sizeof(T) < sizeof(long long), "64-bit unsigned fields are not a stored shape");
        long long v = 0;
        std::string problem;
        if (!ReadInteger(json, static_cast<long long>(std::numeric_limits<T>::min()),
                         static_cast<long long>(std::numeric_limits<T>::max()), v, problem)) {
            return Fail(problem);
        }
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        double v = 0;
        if (!ReadNumber(json, v)) return Fail("a number", json);
        if constexpr (std::is_same_v<T, float>) {
            const float narrowed = static_cast<float>(v);
            if (std::isinf(narrowed) && !std::isinf(v)) return Fail("a number within the range of a float", json);
            out = narrowed;
        } else {
            static_assert(std::is_same_v<T, double>, "long double is not a stored shape");
            out = v;
        }
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (json.is_null()) {
            out.clear();
            return true;
        }
        if (!json.is_string()) return Fail("a string", json);
        out = json.template get_ref<const std::string&>();
        return true;
    } else if constexpr (IsVector<T>::value || IsList<T>::value) {
        T items;
        if (json.is_null()) {
            out = std::move(items);
            return true;
        }
        if (!json.is_array()) return Fail("an array", json);
        items.reserve(json.size());
        const std::size_t mark = path.size();
        for (std::size_t i = 0; i < json.size(); ++i) {
            path += '[';
            path += std::to_string(i);
            path += ']';
            typename T::value_type item{};
            if (!Value(json[i], item)) return false;
            items.push_back(std::move(item));
            path.resize(mark);
        }
        out = std::move(items);
        return true;
    } else if constexpr (Reflected<T>) {
        if (json.is_null()) {
            out = T{};
            return true;
        }
        return Record(json, out);
    } else {
        static_assert(kUnsupportedShape<T>, "not a value shape of platform/Reflect.h");
    }
}

/// Runs a read that must not throw out of the API (allocation failure is the one way left).
bool Guard(std::string* error, bool (*read)(void*), void* context);

} // namespace detail

/// The record as a JSON object: public fields in Reflect order, kNoJson fields left out.
template <Reflected T> Tree ToJson(const T& record) {
    detail::Writer writer;
    return writer.Value(record);
}

/// The record as JSON text, compact by default.
template <Reflected T> std::string ToJsonText(const T& record, Format format = Format::Compact) {
    return TreeText(ToJson(record), format);
}

/// Reads a record from a JSON object. Missing keys keep the record's values, unknown keys are
/// ignored. On an error (a key of the wrong type or out of range) returns false, sets error to
/// "inventory[3].quantity: expected an integer, found a string" and leaves the record as it was.
template <Reflected T> bool FromJson(const Tree& json, T& record, std::string* error) {
    struct Context {
        const Tree& json;
        T& record;
        std::string* error;
    } context{json, record, error};
    return detail::Guard(
        error,
        [](void* p) {
            auto& c = *static_cast<Context*>(p);
            T copy = c.record;
            detail::Reader reader(c.error);
            if (!reader.Record(c.json, copy)) return false;
            c.record = std::move(copy);
            return true;
        },
        &context);
}

/// Parses text and reads a record from it (see ParseTree and FromJson).
template <Reflected T> bool FromJsonText(std::string_view text, T& record, std::string* error, const ParseOptions& options = {}) {
    const std::optional<Tree> tree = ParseTree(text, error, options);
    return tree && FromJson(*tree, record, error);
}

} // namespace engine::json
