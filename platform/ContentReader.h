#pragma once
// The content visitor of the Reflect field list: reads a component's or data asset's fields from
// the "fields" object of a content file. Every field shape of platform/Reflect.h is understood, plus
// the content-only shapes (vectors and colours, object and component references, resource paths,
// templates, event bindings). Errors never stop the read: each names the JSON path and what was
// expected, the field keeps its default, and reading goes on with the next field.
//
// A shape the engine does not know can be taught by specialising ContentField<T> with
//     static void Read(const ContentJson& value, T& out, const std::string& path, ContentReadContext& context);

#include "platform/ContentError.h"
#include "platform/DateTime.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Project;
class Transform;

/// A reference written in content ("World/Nibu" or "World/Nibu:CubicleSleepTime"), resolved once the
/// whole scene or template tree is read.
struct PendingReference {
    std::string jsonPath;                  ///< where it was written
    std::string text;                      ///< as written, for messages
    std::string objectPath;                ///< object path within the same scene or template
    std::string componentType;             ///< the part after ':' ("" when none was given)
    std::type_index wanted = typeid(void); ///< the field's component type; void for an object reference
    bool wantsTransform = false;           ///< the field is a Ref<Transform>: the object's transform fits
    /// Whether a component fits the field (empty for object references).
    std::function<bool(const Component&)> accepts;
    /// Stores the resolved object (and component, for component references) into the field.
    std::function<void(GameObject&, Component*)> assign;
};

/// What the reads of one file share.
class ContentReadContext {
  public:
    ContentReadContext(std::string file, std::vector<ContentError>& errors) : file_(std::move(file)), errors_(&errors) {}

    const std::string& file() const { return file_; }
    /// The content folder's resources/, for checking template paths ("" skips the check).
    std::filesystem::path resourcesDir;
    /// The project the file belongs to (layer and tag names); null when read without one.
    const Project* project = nullptr;
    void Error(std::string_view jsonPath, std::string expected);
    std::size_t ErrorCount() const { return errors_->size(); }

    /// Queues a reference to resolve after the tree is built. `text` is the written path; a
    /// malformed one is reported here.
    void AddReference(const std::string& jsonPath, const std::string& text, std::type_index wanted,
                      std::function<bool(const Component&)> accepts, std::function<void(GameObject&, Component*)> assign,
                      bool wantsTransform = false);
    std::vector<PendingReference>& references() { return references_; }

  private:
    std::string file_;
    std::vector<ContentError>* errors_;
    std::vector<PendingReference> references_;
};

/// Specialise for a field shape the engine does not know (see the banner).
template <class T> struct ContentField;

template <class T>
concept HasContentField = requires(const ContentJson& j, T& out, const std::string& path, ContentReadContext& c) {
    ContentField<T>::Read(j, out, path, c);
};

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

class ContentReader;

template <class T>
concept ContentRecord = requires(T& t, ContentReader& r) {
    t.Reflect(r);
};

template <class T> void ReadContentValue(const ContentJson& value, T& out, const std::string& path, ContentReadContext& context);

namespace content_detail {
void ReadBool(const ContentJson& value, bool& out, const std::string& path, ContentReadContext& context);
bool ReadInteger(const ContentJson& value, long long min, unsigned long long max, long long& out, const std::string& path,
                 ContentReadContext& context);
bool ReadNumber(const ContentJson& value, double& out, const std::string& path, ContentReadContext& context);
/// A number that fits a float (a larger one is an error, not infinity).
bool ReadFloat(const ContentJson& value, float& out, const std::string& path, ContentReadContext& context);
void ReadString(const ContentJson& value, std::string& out, const std::string& path, ContentReadContext& context);
bool ExpectArray(const ContentJson& value, const std::string& path, ContentReadContext& context);
bool ExpectObject(const ContentJson& value, const std::string& path, ContentReadContext& context, std::string_view typeName);
void ReportEnum(const ContentJson& value, const std::string& path, ContentReadContext& context, std::string_view typeName,
                const std::vector<std::string_view>& names);
/// Reads an enum's number: one of `values`, or, for an enum whose named values are three or more
/// distinct single bits (a set of flags, 0 aside), any combination of them. Anything else is an
/// error naming the names and the numbers.
bool ReadEnumNumber(const ContentJson& value, long long& out, const std::string& path, ContentReadContext& context,
                    std::string_view typeName, const std::vector<std::string_view>& names, const std::vector<long long>& values);
/// Registered name of a component type, or "" (ComponentRegistry knows; kept out of this header).
std::string ComponentName(std::type_index type);
} // namespace content_detail

/// Reads the fields of one object ("fields" of a component or data asset, or a nested record).
class ContentReader {
  public:
    ContentReader(const ContentJson& fields, std::string path, std::string_view typeName, ContentReadContext& context);

    template <class T> void Field(std::string_view name, T& value, unsigned flags = kFieldDefault) {
        (void)flags; // content may set every listed field, whatever its place in the save forms
        const ContentJson* json = Take(name);
        if (json != nullptr) ReadContentValue(*json, value, JsonPointerKey(path_, name), context_);
    }

    /// Reports every key no Field() asked for ("unknown field 'x' on GameManager").
    void Finish();

    ContentReadContext& context() { return context_; }

  private:
    const ContentJson* Take(std::string_view name);

    const ContentJson& fields_;
    std::string path_;
    std::string typeName_;
    ContentReadContext& context_;
    std::vector<bool> seen_; ///< by position in fields_
};

/// Reads a record's fields from a JSON object (all of the object's keys must be fields).
template <class T>
void ReadContentRecord(const ContentJson& value, T& out, const std::string& path, std::string_view typeName,
                       ContentReadContext& context) {
    if (!content_detail::ExpectObject(value, path, context, typeName)) return;
    ContentReader reader(value, path, typeName, context);
    out.Reflect(reader);
    reader.Finish();
}

template <class T> void ReadContentValue(const ContentJson& value, T& out, const std::string& path, ContentReadContext& context) {
    using namespace content_detail;
    if constexpr (HasContentField<T>) {
        ContentField<T>::Read(value, out, path, context);
    } else if constexpr (std::is_same_v<T, bool>) {
        ReadBool(value, out, path, context);
    } else if constexpr (std::is_integral_v<T>) {
        long long v = 0;
        if (ReadInteger(value, static_cast<long long>(std::numeric_limits<T>::min()),
                        static_cast<unsigned long long>(std::numeric_limits<T>::max()), v, path, context)) {
            out = static_cast<T>(v);
        }
    } else if constexpr (std::is_same_v<T, float>) {
        float v = 0;
        if (ReadFloat(value, v, path, context)) out = v;
    } else if constexpr (std::is_floating_point_v<T>) {
        double v = 0;
        if (ReadNumber(value, v, path, context)) out = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        ReadString(value, out, path, context);
    } else if constexpr (ReflectedEnum<T>) {
        if (value.is_string() && EnumFromName(value.get_ref<const std::string&>(), out)) return;
        std::vector<std::string_view> names;
        std::vector<long long> numbers;
        for (const auto& [name, v] : EnumTraits<T>::values) {
            names.push_back(name);
            numbers.push_back(static_cast<long long>(v));
        }
        if (value.is_number_integer()) {
            long long v = 0;
            if (ReadEnumNumber(value, v, path, context, EnumTraits<T>::typeName, names, numbers)) {
                out = static_cast<T>(static_cast<std::underlying_type_t<T>>(v));
            }
            return;
        }
        ReportEnum(value, path, context, EnumTraits<T>::typeName, names);
    } else if constexpr (IsOptional<T>::value) {
        if (value.is_null()) {
            out.reset();
        } else {
            if (!out) out.emplace();
            ReadContentValue(value, *out, path, context);
        }
    } else if constexpr (IsVector<T>::value || IsList<T>::value) {
        if (value.is_null()) {
            out.clear();
            return;
        }
        if (!ExpectArray(value, path, context)) return;
        // Sized first so references queued for the elements keep pointing at them.
        out.clear();
        out.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                bool element = false; // std::vector<bool> hands out proxies, not references
                ReadContentValue(value[i], element, JsonPointerIndex(path, i), context);
                out[i] = element;
            } else {
                ReadContentValue(value[i], out[i], JsonPointerIndex(path, i), context);
            }
        }
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if (value.is_null()) {
            out = T();
            return;
        }
        if (!value.is_string()) {
            context.Error(path, "expected an object path (\"World/Nibu\") or null, found " + DescribeJson(value));
            return;
        }
        T* slot = &out;
        if constexpr (std::is_same_v<Target, GameObject>) {
            context.AddReference(path, value.get<std::string>(), typeid(void), {},
                                 [slot](GameObject& go, Component*) { *slot = T(&go); });
        } else {
            context.AddReference(
                path, value.get<std::string>(), typeid(Target),
                [](const Component& c) { return dynamic_cast<const Target*>(&c) != nullptr; },
                [slot](GameObject&, Component* c) { *slot = T(dynamic_cast<Target*>(c)); }, std::is_same_v<Target, Transform>);
        }
    } else if constexpr (ContentRecord<T>) {
        if constexpr (Reflected<T>) {
            ReadContentRecord(value, out, path, T::kRecord.typeName, context);
        } else {
            ReadContentRecord(value, out, path, "record", context);
        }
    } else {
        static_assert(sizeof(T) == 0, "no content form for this field type: specialise engine::ContentField<T>");
    }
}

// Shapes of the engine's own value types.
template <> struct ContentField<Vector2> {
    static void Read(const ContentJson& value, Vector2& out, const std::string& path, ContentReadContext& context);
};
template <> struct ContentField<Vector3> {
    static void Read(const ContentJson& value, Vector3& out, const std::string& path, ContentReadContext& context);
};
template <> struct ContentField<Color> {
    static void Read(const ContentJson& value, Color& out, const std::string& path, ContentReadContext& context);
};
template <> struct ContentField<Rect> {
    static void Read(const ContentJson& value, Rect& out, const std::string& path, ContentReadContext& context);
};
template <> struct ContentField<DateTime> {
    static void Read(const ContentJson& value, DateTime& out, const std::string& path, ContentReadContext& context);
};

} // namespace engine
