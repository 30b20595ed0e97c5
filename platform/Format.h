#pragma once
// Composite formatting of player texts: "{0}", "{1:N0}", "{0,5}" replaced by the values, in the
// invariant culture. The subset the game's texts use:
//
//   {index[,alignment][:spec]}  index 0..n-1; alignment pads with spaces (negative: on the right);
//                               spaces are allowed after the index and after the alignment
//   {{ and }}                   a literal brace; a lone "}" or an unclosed "{" is an error
//
// Specs for integers: D[n] (at least n digits), N[n] (thousands groups with ",", n decimals,
// default 2), F[n] (n decimals, default 2), X[n]/x[n] (hexadecimal; negative values as 64-bit
// two's complement), G (plain). For floating values: F[n], N[n], G (shortest text that reads back;
// "E" notation is never used), and a custom pattern of "0" (digit), "#" (digit if any), one "."
// (decimal point) and "," between digits (groups); other characters are copied. Rounding is half
// away from zero. Strings and booleans ignore the format specifier ("True"/"False"). Dates take
// DateTime::Format's patterns; an empty spec is DateTime::ToString's. Unknown letters are an
// error, as are a brace inside a spec, an index past the values and an alignment past 10000.
//
// Bad patterns come from content, so nothing here throws: TryStringFormat reports the offset and
// what was expected, StringFormat logs that and returns the pattern unformatted.

#include "platform/DateTime.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// One value of a composite format.
class FormatArg {
  public:
    FormatArg(const char* text) : value_(std::string(text ? text : "")) {}
    FormatArg(std::string_view text) : value_(std::string(text)) {}
    FormatArg(const std::string& text) : value_(text) {}
    FormatArg(bool value) : value_(value) {}
    template <std::signed_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value) : value_(static_cast<std::int64_t>(value)) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value) : value_(static_cast<std::uint64_t>(value)) {}
    template <std::floating_point T> FormatArg(T value) : value_(static_cast<double>(value)) {}
    FormatArg(const DateTime& value) : value_(value) {}

    /// The value's text under `spec`; false (and `error` set) for a spec the value cannot take.
    bool Write(std::string_view spec, std::string& out, std::string& error) const;

  private:
    std::variant<std::string, bool, std::int64_t, std::uint64_t, double, DateTime> value_;
};

/// What TryStringFormat produced.
struct FormatResult {
    std::string text;  ///< the formatted text; empty on error
    std::string error; ///< "" on success, else "at offset N: what was expected"
    bool ok() const { return error.empty(); }
};

/// The composite format of `pattern` with `args`.
FormatResult TryStringFormat(std::string_view pattern, std::span<const FormatArg> args);
inline FormatResult TryStringFormat(std::string_view pattern, std::initializer_list<FormatArg> args) {
    return TryStringFormat(pattern, std::span<const FormatArg>(args.begin(), args.size()));
}

/// The composite format; a bad pattern is logged as an error (with the pattern and the offset) and
/// returned unformatted.
std::string StringFormat(std::string_view pattern, std::span<const FormatArg> args);
inline std::string StringFormat(std::string_view pattern, std::initializer_list<FormatArg> args) {
    return StringFormat(pattern, std::span<const FormatArg>(args.begin(), args.size()));
}

/// A number as ToString(spec) writes it ("" spec: plain). False for an unknown spec.
bool FormatInteger(std::int64_t value, std::string_view spec, std::string& out);
bool FormatFloating(double value, std::string_view spec, std::string& out);

} // namespace engine
