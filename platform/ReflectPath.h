#pragma once
// Reading and writing reflected fields by a path ("carrots", "activities[2].name") as text: the
// host's get/set/expect over any record or registered component that lists its fields in Reflect.
// ComponentRegistry builds a component type's getField/setField from this walker, so every
// registered component is reachable with no second list.
//
// Text forms: numbers in their shortest exact form, booleans as true/false, enums by name,
// date-times as ISO local text, vectors and colours as "(1, 2, 3)", a rect as "(x, y, w, h)", a
// layer mask as its bits, whole records as {name: value, ...}, lists as [a, b]. Content-only shapes
// are shown but not all set: an object or component reference prints as its target's path
// ("World/Nibu", "World/Nibu:Camera") or "null", an event as its bound calls; both are read-only.
// Resource and template paths are set as text (a template must name an existing resource).

#include "platform/DateTime.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class Object;
struct LayerMask; // Physics2D.h; only named here, its members are reached through templates

/// The outcome of reading or writing a field by path: the value as text, or what went wrong.
/// An enum read also carries its number, so a script can compare it either way.
struct FieldResult {
    std::string value;
    std::string error;                   ///< non-empty on failure
    std::optional<long long> enumNumber; ///< set when GetField read an enum

    bool ok() const { return error.empty(); }
    static FieldResult Value(std::string v) { return {std::move(v), {}, {}}; }
    static FieldResult Fail(std::string e) { return {{}, std::move(e), {}}; }
};

/// One step of a field path: a field name, or an index into an array or list.
struct PathStep {
    std::string name;
    long long index = -1; ///< >= 0 for "[i]"
};

/// Splits "a.b[2].c" into steps. The first step is a name; a path may be empty (the whole record).
bool ParseFieldPath(std::string_view path, std::vector<PathStep>& steps, std::string& error);

/// Date-times as scripts write them: "2026-12-27T08:30:00", with ".fffffff" when not whole seconds.
std::string FormatDateTime(DateTime value);
/// Ticks of a local date-time text "YYYY-MM-DDTHH:MM[:SS[.fffffff]]" (or ' ' for 'T'); false when
/// it is not one.
bool ParseDateTimeTicks(std::string_view text, std::int64_t& ticks);

/// Shortest text that reads back to the same value; never "-0".
std::string FormatFloat(float value);
std::string FormatDouble(double value);
/// An object or component a reference names: its path ("World/Nibu", "World/Nibu:Camera"), or "null".
std::string FormatObjectRef(const Object* object);

namespace reflect_detail {

/// A number as scripts write it: optional sign, digits, optional fraction and exponent, finite.
bool ParseNumber(std::string_view text, double& out);
/// Reads "(1, 2)", "1,2" or "1 2" into exactly `count` floats; false on anything else.
bool ParseFloats(std::string_view text, float* out, std::size_t count);
/// Whether a template path names a resource file.
bool TemplateExists(std::string_view path);

// A visitor that only gives Reflect something to call, to tell records from other values.
struct FieldProbe {
    template <class F> void Field(std::string_view, F&, unsigned = 0) {}
};

template <class T>
concept FieldRecord = requires(T& t, FieldProbe& probe) {
    t.Reflect(probe);
};

template <class T>
concept HasXY = requires(T v) {
    { v.x } -> std::convertible_to<float>;
    { v.y } -> std::convertible_to<float>;
};
template <class T>
concept HasZ = requires(T v) {
    { v.z } -> std::convertible_to<float>;
};
template <class T>
concept HasW = requires(T v) {
    { v.w } -> std::convertible_to<float>;
};
template <class T>
concept HasRGBA = requires(T v) {
    { v.r } -> std::convertible_to<float>;
    { v.g } -> std::convertible_to<float>;
    { v.b } -> std::convertible_to<float>;
    { v.a } -> std::convertible_to<float>;
};
template <class T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};

template <class T> struct IsHandle : std::false_type {};
template <class T> struct IsHandle<Ref<T>> : std::true_type {};

template <class T> constexpr bool IsSequence = IsList<T>::value || IsVector<T>::value;

template <class T> std::string Format(const T& v, bool nested);

// Collects "name: value" pairs of a record for a whole-record dump.
struct DumpVisitor {
    std::string out;
    template <class T> void Field(std::string_view name, T& value, unsigned = 0) {
        if (!out.empty()) out += ", ";
        out += name;
        out += ": ";
        out += Format(value, true);
    }
};

inline std::string Quoted(const std::string& v) {
    std::string q = "\"";
    for (char c : v) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

template <class T> std::string FormatInteger(T v) {
    if constexpr (std::is_signed_v<T>)
        return std::to_string(static_cast<long long>(v));
    else
        return std::to_string(static_cast<unsigned long long>(v));
}

/// An event as its bound calls, "[World/Nibu:GameManager.SetActivity(3), ...]", then how many
/// listeners code added (they have no names to show).
std::string FormatEvent(const Event& event);

template <class T> std::string Format(const T& v, bool nested) {
    if constexpr (std::is_same_v<T, bool>) {
        return v ? "true" : "false";
    } else if constexpr (std::is_same_v<T, float>) {
        return FormatFloat(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        return FormatDouble(static_cast<double>(v));
    } else if constexpr (std::is_integral_v<T>) {
        return FormatInteger(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return nested ? Quoted(v) : v;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return FormatDateTime(v);
    } else if constexpr (ReflectedEnum<T>) {
        const std::string_view name = EnumName(v);
        return name.empty() ? std::to_string(static_cast<long long>(v)) : std::string(name);
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<long long>(v));
    } else if constexpr (IsOptional<T>::value) {
        return v ? Format(*v, nested) : std::string("null");
    } else if constexpr (IsSequence<T>) {
        std::string out = "[";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                out += Format(static_cast<bool>(v[i]), true);
            } else {
                out += Format(v[i], true);
            }
        }
        return out + "]";
    } else if constexpr (IsHandle<T>::value) {
        return FormatObjectRef(v.Get());
    } else if constexpr (std::is_same_v<T, Event>) {
        return FormatEvent(v);
    } else if constexpr (std::is_same_v<T, ResourcePath> || std::is_same_v<T, Template>) {
        return nested ? Quoted(v.path) : v.path;
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        return std::to_string(v.value);
    } else if constexpr (std::is_same_v<T, Rect>) {
        return "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ", " + FormatFloat(v.width) + ", " + FormatFloat(v.height) +
               ")";
    } else if constexpr (FieldRecord<T>) {
        DumpVisitor dump;
        const_cast<T&>(v).Reflect(dump); // the dump only reads
        return "{" + dump.out + "}";
    } else if constexpr (HasToString<T>) {
        return v.ToString();
    } else if constexpr (HasRGBA<T>) {
        return "(" + FormatFloat(v.r) + ", " + FormatFloat(v.g) + ", " + FormatFloat(v.b) + ", " + FormatFloat(v.a) + ")";
    } else if constexpr (HasXY<T>) {
        std::string out = "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y);
        if constexpr (HasZ<T>) out += ", " + FormatFloat(v.z);
        if constexpr (HasW<T>) out += ", " + FormatFloat(v.w);
        return out + ")";
    } else {
        return "(not shown)";
    }
}

template <class T> bool ParseInteger(std::string_view text, T& v, std::string& error) {
    T parsed{};
    const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(begin, end, parsed);
    if (text.empty() || ec != std::errc() || p != end) {
        error = "expected a whole number from " + FormatInteger(std::numeric_limits<T>::min()) + " to " +
                FormatInteger(std::numeric_limits<T>::max()) + ", got '" + std::string(text) + "'";
        return false;
    }
    v = parsed;
    return true;
}

template <class T> bool Parse(std::string_view text, T& v, std::string& error) {
    if constexpr (std::is_same_v<T, bool>) {
        if (text == "true" || text == "1") return v = true, true;
        if (text == "false" || text == "0") return v = false, true;
        error = "expected true or false, got '" + std::string(text) + "'";
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        double n = 0;
        if (!ParseNumber(text, n)) {
            error = "expected a number, got '" + std::string(text) + "'";
            return false;
        }
        v = static_cast<T>(n);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ParseInteger(text, v, error);
    } else if constexpr (std::is_same_v<T, std::string>) {
        v = std::string(text);
        return true;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        std::int64_t ticks = 0;
        if (!ParseDateTimeTicks(text, ticks)) {
            error = "expected a date-time YYYY-MM-DDTHH:MM:SS, got '" + std::string(text) + "'";
            return false;
        }
        v = DateTime(ticks, v.Kind()); // a field keeps its kind
        return true;
    } else if constexpr (ReflectedEnum<T> || std::is_enum_v<T>) {
        if constexpr (ReflectedEnum<T>) {
            if (EnumFromName(text, v)) return true;
        }
        long long n = 0;
        const char* end = text.data() + text.size();
        auto [p, ec] = std::from_chars(text.data(), end, n);
        if (!text.empty() && ec == std::errc() && p == end) {
            v = static_cast<T>(n);
            return true;
        }
        if constexpr (ReflectedEnum<T>) {
            error = "expected one of";
            for (const auto& [name, value] : EnumTraits<T>::values)
                error += " " + std::string(name);
            error += ", got '" + std::string(text) + "'";
        } else {
            error = "expected a whole number, got '" + std::string(text) + "'";
        }
        return false;
    } else if constexpr (IsOptional<T>::value) {
        using Inner = typename T::value_type;
        if (text == "null") {
            v.reset();
            return true;
        }
        if constexpr (std::is_copy_constructible_v<Inner> && std::is_default_constructible_v<Inner>) {
            Inner inner = v ? *v : Inner{};
            if (!Parse(text, inner, error)) return false;
            v = std::move(inner);
            return true;
        } else {
            error = "set one field at a time (.name)";
            return false;
        }
    } else if constexpr (IsHandle<T>::value) {
        error = "a reference to an object or component is read-only to scripts";
        return false;
    } else if constexpr (std::is_same_v<T, Event>) {
        error = "an event's bound calls are read-only to scripts";
        return false;
    } else if constexpr (std::is_same_v<T, ResourcePath>) {
        v.path = std::string(text);
        return true;
    } else if constexpr (std::is_same_v<T, Template>) {
        if (!text.empty() && !TemplateExists(text)) {
            error = "expected the resource path of a template, got '" + std::string(text) + "' (no such resource)";
            return false;
        }
        v.path = std::string(text);
        return true;
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        int bits = 0;
        if (!ParseInteger(text, bits, error)) return false;
        v.value = bits;
        return true;
    } else if constexpr (std::is_same_v<T, Rect>) {
        float f[4];
        if (!ParseFloats(text, f, 4)) {
            error = "expected a rect (x, y, width, height), got '" + std::string(text) + "'";
            return false;
        }
        v = Rect(f[0], f[1], f[2], f[3]);
        return true;
    } else if constexpr (HasRGBA<T> && !FieldRecord<T>) {
        float f[4];
        if (!ParseFloats(text, f, 4)) {
            error = "expected a colour (r, g, b, a), got '" + std::string(text) + "'";
            return false;
        }
        v.r = f[0], v.g = f[1], v.b = f[2], v.a = f[3];
        return true;
    } else if constexpr (HasXY<T> && !FieldRecord<T>) {
        constexpr std::size_t count = HasW<T> ? 4 : HasZ<T> ? 3 : 2;
        float f[4] = {0, 0, 0, 0};
        // A vector of three may be given as two: z stays what it was.
        if constexpr (HasZ<T>) f[2] = v.z;
        if (!ParseFloats(text, f, count) && !(count == 3 && ParseFloats(text, f, 2))) {
            error = "expected " +
                    std::string(count == 2   ? "(x, y)"
                                : count == 3 ? "(x, y, z)"
                                             : "(x, y, z, w)") +
                    ", got '" + std::string(text) + "'";
            return false;
        }
        v.x = f[0], v.y = f[1];
        if constexpr (HasZ<T>) v.z = f[2];
        if constexpr (HasW<T>) v.w = f[3];
        return true;
    } else {
        (void)text;
        (void)v;
        error = IsSequence<T> || FieldRecord<T> ? "set one element or field at a time ([i] or .name)"
                                                : "a field of this type cannot be set from text";
        return false;
    }
}

template <class T> std::string ShapeName(const T& value) {
    if constexpr (requires { value.shapeName; }) {
        return std::string(value.shapeName); // a view that names what it shows
    } else if constexpr (Reflected<T>) {
        return std::string(T::kRecord.typeName);
    } else {
        return "a record";
    }
}

template <class T, class Act>
FieldResult Walk(T& value, const std::vector<PathStep>& steps, std::size_t at, std::string& where, Act& act);

// Visits a record's fields and walks on into the one the path names.
template <class Act> struct FieldFinder {
    const PathStep& step;
    const std::vector<PathStep>& steps;
    std::size_t at;
    std::string& where;
    Act& act;
    std::string names;
    bool found = false;
    FieldResult result;
    template <class F> void Field(std::string_view name, F& field, unsigned = 0) {
        names += names.empty() ? "" : ", ";
        names += name;
        if (found || name != step.name) return;
        found = true;
        where += where.empty() ? step.name : "." + step.name;
        result = Walk(field, steps, at + 1, where, act);
    }
};

// Walks steps[at..] below `value`, then hands the leaf to `act` (a generic callable).
template <class T, class Act>
FieldResult Walk(T& value, const std::vector<PathStep>& steps, std::size_t at, std::string& where, Act& act) {
    if (at == steps.size()) return act(value);
    const PathStep& step = steps[at];
    if constexpr (IsOptional<T>::value) {
        if (!value) return FieldResult::Fail(where + " is null");
        return Walk(*value, steps, at, where, act);
    } else if constexpr (IsSequence<T>) {
        if (step.index < 0) return FieldResult::Fail(where + " is a list: expected [index], not ." + step.name);
        if (static_cast<std::size_t>(step.index) >= value.size()) {
            return FieldResult::Fail(where + "[" + std::to_string(step.index) + "] is out of range: " + where + " has " +
                                     std::to_string(value.size()) + (value.size() == 1 ? " entry" : " entries"));
        }
        where += "[" + std::to_string(step.index) + "]";
        const auto i = static_cast<std::size_t>(step.index);
        if constexpr (std::is_same_v<typename T::value_type, bool>) {
            bool element = value[i]; // std::vector<bool> hands out proxies, not references
            FieldResult result = Walk(element, steps, at + 1, where, act);
            value[i] = element;
            return result;
        } else {
            return Walk(value[i], steps, at + 1, where, act);
        }
    } else if constexpr (FieldRecord<T> && !std::is_same_v<T, LayerMask>) {
        if (step.index >= 0) {
            return FieldResult::Fail(where + " is a record (" + ShapeName(value) + "): expected .name, not [index]");
        }
        FieldFinder<Act> finder{step, steps, at, where, act};
        value.Reflect(finder);
        if (!finder.found) {
            return FieldResult::Fail((where.empty() ? std::string() : where + ": ") + "no field '" + step.name + "' in " +
                                     ShapeName(value) + " (fields: " + (finder.names.empty() ? "none" : finder.names) + ")");
        }
        return finder.result;
    } else {
        return FieldResult::Fail(
            where + " has no parts: " + (step.index >= 0 ? "[" + std::to_string(step.index) + "]" : "." + step.name) +
            " does not apply");
    }
}

} // namespace reflect_detail

/// Formats any reflected value as a script reads it.
template <class T> std::string FormatValue(const T& value) {
    return reflect_detail::Format(value, false);
}
/// Parses script text into a value; false with `error` set when it does not fit (the value is
/// then unchanged).
template <class T> bool ParseValue(std::string_view text, T& value, std::string& error) {
    return reflect_detail::Parse(text, value, error);
}

/// Reads a field of a record (anything with a Reflect list) by path; an empty path reads the
/// whole record.
template <reflect_detail::FieldRecord T> FieldResult GetField(T& record, std::string_view path) {
    std::vector<PathStep> steps;
    std::string error;
    if (!ParseFieldPath(path, steps, error)) return FieldResult::Fail(error);
    std::string where;
    auto read = [](auto& leaf) {
        FieldResult result = FieldResult::Value(FormatValue(leaf));
        if constexpr (std::is_enum_v<std::remove_cvref_t<decltype(leaf)>>) result.enumNumber = static_cast<long long>(leaf);
        return result;
    };
    return reflect_detail::Walk(record, steps, 0, where, read);
}

/// Writes a field of a record by path from script text; the result holds the value as it now reads.
template <reflect_detail::FieldRecord T> FieldResult SetField(T& record, std::string_view path, std::string_view text) {
    std::vector<PathStep> steps;
    std::string error;
    if (!ParseFieldPath(path, steps, error)) return FieldResult::Fail(error);
    if (steps.empty()) return FieldResult::Fail("name a field to set");
    std::string where;
    auto write = [&](auto& leaf) {
        std::string why;
        if (!ParseValue(text, leaf, why)) return FieldResult::Fail(where + ": " + why);
        return FieldResult::Value(FormatValue(leaf));
    };
    return reflect_detail::Walk(record, steps, 0, where, write);
}

/// A component's fields as a record named by its registered type, for GetField and SetField.
template <class T> struct ComponentFieldView {
    T& component;
    std::string_view shapeName; ///< the registered type name, for messages
    template <class V> void Reflect(V& v) {
        if constexpr (requires { component.Reflect(v); }) component.Reflect(v);
    }
};

} // namespace engine
