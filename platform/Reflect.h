#pragma once
// The one field list of every data record and component. A record lists its fields once, in
// declaration order, in a member template
//
//     template <class V> void Reflect(V& v) {
//         v.Field("carrots", carrots);
//         v.Field("CarrotStartTime", CarrotStartTime, engine::kNoJson);
//     }
//
// and says what it is through a static `kRecord`. The scene loader, the JSON codec, the save-file
// codec, the host's get/set and the text screen are all visitors of that list: a visitor is any
// class with `template <class T> void Field(std::string_view name, T& value, unsigned flags)`.
// Writers visit through ReflectConst and never modify what they see.
//
// Value shapes every codec understands:
//   bool, std::int32_t (int), std::int64_t, float, double, std::uint8_t, std::string, engine::DateTime,
//   an enum with EnumTraits (NIBU_REFLECT_ENUM), a record with kRecord,
//   std::vector<T>  (a fixed array, T[] in the stored form),
//   engine::List<T> (the standard generic list),
//   std::optional<T> for a string, record, array or list that may be null; a plain field reads a
//   stored null as its empty value.

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// Flags a record may give a field in its Reflect list.
enum FieldFlag : unsigned {
    kFieldDefault = 0,
    kNoJson = 1u << 0, ///< left out of the JSON form (date-times travel there through their mirrors)
};

enum class RecordKind {
    Class,  ///< a reference type: stored once, referred to by id, may be null
    Struct, ///< a value type: stored inline, never null
};

/// What a reflected record says of itself.
struct RecordInfo {
    std::string_view typeName; ///< stored type name, nested names joined with '+' ("GameManager+Save")
    RecordKind kind = RecordKind::Class;
};

template <class T>
concept Reflected = requires {
    { T::kRecord } -> std::convertible_to<RecordInfo>;
};

/// Visits a record's fields for reading only.
template <Reflected T, class V> void ReflectConst(const T& record, V& visitor) {
    const_cast<T&>(record).Reflect(visitor);
}

/// A growable list, stored as the standard generic list class. A plain std::vector<T> field is a
/// fixed-length array.
template <class T> class List : public std::vector<T> {
  public:
    using std::vector<T>::vector;
    List() = default;
    List(std::vector<T> v) : std::vector<T>(std::move(v)) {}
};

template <class T> struct IsList : std::false_type {};
template <class T> struct IsList<List<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

/// Enum names and stored type name. Specialise with NIBU_REFLECT_ENUM at global scope.
template <class E> struct EnumTraits;

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires {
    { EnumTraits<E>::typeName } -> std::convertible_to<std::string_view>;
    EnumTraits<E>::values;
};

/// The name of an enum value; empty when the value has none (flag combinations, out of range).
template <ReflectedEnum E> std::string_view EnumName(E value) {
    for (const auto& [name, v] : EnumTraits<E>::values) {
        if (v == value) return name;
    }
    return {};
}

/// The value of an enum name; false when the name is unknown.
template <ReflectedEnum E> bool EnumFromName(std::string_view name, E& out) {
    for (const auto& [n, v] : EnumTraits<E>::values) {
        if (n == name) {
            out = v;
            return true;
        }
    }
    return false;
}

} // namespace engine

/// NIBU_REFLECT_ENUM(GameManager::Cycle, "GameManager+Cycle",
///                   {"Day", GameManager::Cycle::Day}, {"Night", GameManager::Cycle::Night}, ...)
#define NIBU_REFLECT_ENUM(Type, TypeName, ...)                                                                                   \
    template <> struct engine::EnumTraits<Type> {                                                                                \
        static constexpr std::string_view typeName = TypeName;                                                                   \
        static constexpr std::pair<std::string_view, Type> values[] = {__VA_ARGS__};                                             \
    }
