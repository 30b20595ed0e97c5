#pragma once
// Date-times and spans with the semantics of the .NET types the original stored: 100-nanosecond
// ticks from 0001-01-01 00:00 and a kind kept in the two top bits of the stored 64-bit value.

#include <compare>
#include <cstdint>

namespace engine {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
  public:
    static constexpr std::int64_t kTicksMask = 0x3FFFFFFFFFFFFFFFLL;
    static constexpr std::int64_t kMaxTicks = 3155378975999999999LL; ///< 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    /// Ticks must be in [0, kMaxTicks].
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : data_(static_cast<std::uint64_t>(ticks) | (static_cast<std::uint64_t>(kind) << 62)) {}

    constexpr std::int64_t Ticks() const { return static_cast<std::int64_t>(data_ & static_cast<std::uint64_t>(kTicksMask)); }
    constexpr DateTimeKind Kind() const { return data_ >> 63 ? DateTimeKind::Local : static_cast<DateTimeKind>(data_ >> 62); }

    /// The stored 64-bit value: ticks with the kind in the two top bits (as the save file holds it).
    constexpr std::int64_t ToBinaryRaw() const { return static_cast<std::int64_t>(data_); }
    /// False-free: any 64-bit value gives a date-time; callers that read outside input check
    /// IsValidBinaryRaw first.
    static constexpr DateTime FromBinaryRaw(std::int64_t raw) {
        DateTime d;
        d.data_ = static_cast<std::uint64_t>(raw);
        return d;
    }
    static constexpr bool IsValidBinaryRaw(std::int64_t raw) { return (raw & kTicksMask) <= kMaxTicks; }

    /// Comparisons look at the ticks only, as .NET's do.
    friend constexpr bool operator==(DateTime a, DateTime b) { return a.Ticks() == b.Ticks(); }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.Ticks() <=> b.Ticks(); }

  private:
    std::uint64_t data_ = 0;
};

} // namespace engine
