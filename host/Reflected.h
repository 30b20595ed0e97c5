#pragma once
// The host's names for the reflected-path walker of platform/ReflectPath.h: get/set/expect read
// and write records and components by a field path ("carrots", "activities[2].name") as text.

#include "platform/ReflectPath.h"

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace host {

/// The outcome of evaluating an expression: a value as text, or an error the script reports. An
/// enum read from a record also carries its number, so `expect save.language == 5` holds as
/// `expect save.language == CNSimplified` does; `get` prints the text.
struct Eval : engine::FieldResult {
    std::optional<long long> enumNumber; ///< set when the value is an enum of a record root

    Eval() = default;
    Eval(engine::FieldResult result) : engine::FieldResult(std::move(result)) {}
    static Eval Value(std::string v) { return Eval(engine::FieldResult::Value(std::move(v))); }
    static Eval Fail(std::string e) { return Eval(engine::FieldResult::Fail(std::move(e))); }
};

using engine::PathStep;

using engine::FormatDateTime;
using engine::FormatDouble;
using engine::FormatFloat;
using engine::FormatObjectRef;
using engine::FormatValue;
using engine::ParseDateTimeTicks;
using engine::ParseFieldPath;
using engine::ParseValue;
using engine::SetField;

/// Reads a field of a record by path, as engine::GetField does, keeping an enum's number too.
template <engine::reflect_detail::FieldRecord T> Eval GetField(T& record, std::string_view path) {
    std::vector<PathStep> steps;
    std::string error;
    if (!ParseFieldPath(path, steps, error)) return Eval::Fail(error);
    std::string where;
    std::optional<long long> number;
    auto read = [&number](auto& leaf) {
        using Leaf = std::remove_cvref_t<decltype(leaf)>;
        if constexpr (std::is_enum_v<Leaf>) number = static_cast<long long>(leaf);
        return engine::FieldResult::Value(FormatValue(leaf));
    };
    Eval result = engine::reflect_detail::Walk(record, steps, 0, where, read);
    if (result.ok()) result.enumNumber = number;
    return result;
}

} // namespace host
