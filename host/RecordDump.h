#pragma once
// The field dump of a reflected record: one line a value, path-named in declaration order
// ("inventoryItems[0].name = Carrot seeds"); a list or array first gives its length, then its
// elements. `nibu save show` prints the Shown style. The save tests compare records by their
// Exact dumps, in which equal text means equal values down to the bits.

#include "platform/DateTime.h"
#include "platform/Reflect.h"
#include "platform/ReflectPath.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace host {

enum class DumpStyle {
    Shown, ///< as a reader wants it: enum names, shortest floats, date-times with ticks and kind, absent as null
    Exact, ///< for comparing: floats in hex, date-times as their raw 64 bits, enums by number, strings quoted
};

/// A string as one line of `save show` shows it: as it is, unless it could be misread (empty,
/// "null", blanks at an end, a quote first, control characters), then quoted with escapes.
std::string ShownText(const std::string& value);
/// "Utc", "Local" or "Unspecified".
const char* DateTimeKindName(engine::DateTimeKind kind);

/// Visits a record's fields, keeping the path of the value at hand ("charSave[1].conditions[0]").
/// With jsonOnly, fields the JSON form leaves out are skipped.
class RecordDumper {
  public:
    explicit RecordDumper(DumpStyle style, bool jsonOnly = false) : style_(style), jsonOnly_(jsonOnly) {}

    template <class T> void Field(std::string_view name, T& value, unsigned flags = engine::kFieldDefault) {
        if (jsonOnly_ && (flags & engine::kNoJson)) return;
        const std::size_t mark = path_.size();
        if (mark != 0) path_ += '.';
        path_ += name;
        Value(static_cast<const T&>(value));
        path_.resize(mark);
    }

    template <class T> void Value(const T& v) {
        const bool exact = style_ == DumpStyle::Exact;
        if constexpr (engine::IsOptional<T>::value) {
            if (v) {
                Value(*v);
            } else {
                Line(exact ? "absent" : "null");
            }
        } else if constexpr (std::is_same_v<T, bool>) {
            Line(v ? "true" : "false");
        } else if constexpr (std::is_floating_point_v<T>) {
            if (exact) {
                char text[64];
                std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
                Line(text);
            } else if constexpr (std::is_same_v<T, float>) {
                Line(engine::FormatFloat(v));
            } else {
                Line(engine::FormatDouble(static_cast<double>(v)));
            }
        } else if constexpr (std::is_integral_v<T>) {
            Line(engine::FormatValue(v));
        } else if constexpr (std::is_same_v<T, std::string>) {
            Line(exact ? '"' + v + '"' : ShownText(v));
        } else if constexpr (std::is_same_v<T, engine::DateTime>) {
            if (exact) {
                Line("date-time raw " + std::to_string(v.ToBinaryRaw()));
            } else {
                Line(v.Format("yyyy-MM-dd'T'HH:mm:ss.fffffff") + " (ticks " + std::to_string(v.Ticks()) + "; kind " +
                     DateTimeKindName(v.Kind()) + ")");
            }
        } else if constexpr (std::is_enum_v<T>) {
            const std::string number = std::to_string(static_cast<long long>(v));
            if (exact) {
                Line("enum " + number);
            } else if constexpr (engine::ReflectedEnum<T>) {
                const std::string_view name = engine::EnumName(v);
                Line(name.empty() ? number + " (no name)" : std::string(name));
            } else {
                Line(number);
            }
        } else if constexpr (engine::IsList<T>::value || engine::IsVector<T>::value) {
            if (exact) {
                Line("size " + std::to_string(v.size()));
            } else {
                const char* shape = engine::IsList<T>::value ? "list" : "array";
                Line(std::string(shape) + " of " + std::to_string(v.size()) + (v.size() == 1 ? " entry" : " entries"));
            }
            const std::size_t mark = path_.size();
            for (std::size_t i = 0; i < v.size(); ++i) {
                path_ += '[' + std::to_string(i) + ']';
                const typename T::value_type& element = v[i]; // a bool for std::vector<bool>
                Value(element);
                path_.resize(mark);
            }
        } else {
            static_assert(engine::Reflected<T>, "a record field of a shape the dump does not know");
            engine::ReflectConst(v, *this);
        }
    }

    const std::string& text() const { return text_; }
    std::string TakeText() { return std::move(text_); }

  private:
    void Line(const std::string& value) {
        text_ += path_;
        text_ += " = ";
        text_ += value;
        text_ += '\n';
    }

    DumpStyle style_;
    bool jsonOnly_;
    std::string path_;
    std::string text_;
};

/// The dump of a record (or of any value a record may hold) in one style.
template <class T> std::string DumpRecord(const T& value, DumpStyle style, bool jsonOnly = false) {
    RecordDumper dumper(style, jsonOnly);
    dumper.Value(value);
    return dumper.TakeText();
}

} // namespace host
