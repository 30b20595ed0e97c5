#pragma once
// Date-times and spans with the semantics of the .NET types the save file stores: 100-nanosecond
// ticks from 0001-01-01 00:00 and a kind kept in the two top bits of the stored 64-bit value.
//
// Out of range: .NET throws where a result leaves 0001-01-01 .. 9999-12-31 23:59:59.9999999.
// Here every such operation has a checked form (TryAddDays, FromParts, TryFromOADate, ...) that
// returns std::nullopt, and the plain form clamps to MinValue / MaxValue (a TimeSpan to its own
// MinValue / MaxValue) and logs a warning. Nothing is undefined and nothing throws.

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind : std::uint8_t {
    Unspecified = 0,
    Utc = 1,
    Local = 2
};

/// Sunday is 0, as .NET's DayOfWeek.
enum class DayOfWeek : int {
    Sunday = 0,
    Monday,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday
};

/// A signed length of time in 100-nanosecond ticks.
class TimeSpan {
  public:
    static constexpr std::int64_t TicksPerMillisecond = 10000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    static const TimeSpan Zero;
    static const TimeSpan MinValue;
    static const TimeSpan MaxValue;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    /// Parts may be of any sign and size (.NET's constructors); a total beyond the range clamps.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    /// Fractional values are rounded to the millisecond, as .NET does, so a save file's values agree.
    /// NaN gives Zero; beyond the range clamps.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    constexpr std::int64_t Ticks() const { return ticks_; }
    /// Whole parts, truncated toward zero (a negative span has negative parts).
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }

    /// Totals multiply by the reciprocal of the unit, as the .NET runtime does, so the
    /// last bit agrees with it (30 minutes is exactly 30.0 either way). TotalMilliseconds clamps at
    /// +-922337203685477 like it.
    double TotalDays() const { return static_cast<double>(ticks_) * (1.0 / TicksPerDay); }
    double TotalHours() const { return static_cast<double>(ticks_) * (1.0 / TicksPerHour); }
    double TotalMinutes() const { return static_cast<double>(ticks_) * (1.0 / TicksPerMinute); }
    double TotalSeconds() const { return static_cast<double>(ticks_) * (1.0 / TicksPerSecond); }
    double TotalMilliseconds() const;

    /// Absolute value (MinValue gives MaxValue).
    TimeSpan Duration() const;
    /// "[-][d.]hh:mm:ss[.fffffff]", .NET's constant format.
    std::string ToString() const;

    /// Checked sum and difference.
    std::optional<TimeSpan> TryAdd(TimeSpan other) const;
    std::optional<TimeSpan> TrySubtract(TimeSpan other) const;

    /// Plain arithmetic clamps at MinValue / MaxValue.
    friend TimeSpan operator+(TimeSpan a, TimeSpan b);
    friend TimeSpan operator-(TimeSpan a, TimeSpan b);
    friend TimeSpan operator-(TimeSpan a);
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

    friend constexpr bool operator==(TimeSpan a, TimeSpan b) = default;
    friend constexpr auto operator<=>(TimeSpan a, TimeSpan b) = default;

  private:
    std::int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};

class DateTime {
  public:
    static constexpr std::int64_t kTicksMask = 0x3FFFFFFFFFFFFFFFLL;
    static constexpr std::int64_t kMaxTicks = 3155378975999999999LL;      ///< 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL; ///< 1970-01-01 00:00

    static const DateTime MinValue; ///< 0001-01-01 00:00, kind Unspecified
    static const DateTime MaxValue; ///< 9999-12-31 23:59:59.9999999, kind Unspecified

    constexpr DateTime() = default;
    /// Ticks outside [0, kMaxTicks] clamp (use FromTicks to check).
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : data_(static_cast<std::uint64_t>(ticks < 0           ? 0
                                           : ticks > kMaxTicks ? kMaxTicks
                                                               : ticks) |
                (static_cast<std::uint64_t>(kind) << 62)) {}
    /// Calendar parts in the proleptic Gregorian calendar. Bad parts (2026-02-30, hour 24) log an
    /// error and give MinValue with the kind; outside input goes through FromParts instead.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    /// Checked construction: std::nullopt names no reason; the parts are either all valid or not.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                             int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    static std::optional<DateTime> FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    /// The same instant number with another kind (no conversion), as DateTime.SpecifyKind.
    static constexpr DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.Ticks(), kind); }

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

    // calendar parts
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((Ticks() / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((Ticks() / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((Ticks() / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((Ticks() / TimeSpan::TicksPerMillisecond) % 1000); }
    engine::DayOfWeek DayOfWeek() const { return static_cast<engine::DayOfWeek>((Ticks() / TimeSpan::TicksPerDay + 1) % 7); }
    int DayOfYear() const; ///< 1..366
    /// Midnight of the same day, same kind.
    DateTime Date() const { return WithTicks(Ticks() - Ticks() % TimeSpan::TicksPerDay); }
    TimeSpan TimeOfDay() const { return TimeSpan(Ticks() % TimeSpan::TicksPerDay); }

    static bool IsLeapYear(int year);            ///< false outside 1..9999
    static int DaysInMonth(int year, int month); ///< 0 for a year outside 1..9999 or a month outside 1..12

    // arithmetic: the kind is kept. Fractional amounts round to the millisecond, as .NET's Add*(double).
    std::optional<DateTime> TryAdd(TimeSpan span) const { return TryAddTicks(span.Ticks()); }
    std::optional<DateTime> TryAddTicks(std::int64_t ticks) const;
    std::optional<DateTime> TryAddMilliseconds(double milliseconds) const;
    std::optional<DateTime> TryAddSeconds(double seconds) const;
    std::optional<DateTime> TryAddMinutes(double minutes) const;
    std::optional<DateTime> TryAddHours(double hours) const;
    std::optional<DateTime> TryAddDays(double days) const;
    /// Calendar months: the day clamps to the target month's end (01-31 plus one month is 02-28/29).
    std::optional<DateTime> TryAddMonths(int months) const;
    std::optional<DateTime> TryAddYears(int years) const;

    /// Plain forms clamp to MinValue / MaxValue (keeping the kind) and log a warning.
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    DateTime Subtract(TimeSpan span) const;
    /// The difference of the ticks; kinds are ignored, as in .NET.
    TimeSpan Subtract(DateTime other) const { return TimeSpan(Ticks() - other.Ticks()); }

    friend DateTime operator+(DateTime d, TimeSpan s) { return d.Add(s); }
    friend DateTime operator-(DateTime d, TimeSpan s) { return d.Subtract(s); }
    friend TimeSpan operator-(DateTime a, DateTime b) { return a.Subtract(b); }
    DateTime& operator+=(TimeSpan s) { return *this = Add(s); }
    DateTime& operator-=(TimeSpan s) { return *this = Subtract(s); }

    /// Comparisons look at the ticks only, as .NET's do.
    friend constexpr bool operator==(DateTime a, DateTime b) { return a.Ticks() == b.Ticks(); }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.Ticks() <=> b.Ticks(); }

    // time zones (the device clock's zone, see Clock.h)
    /// Utc and Unspecified are taken as UTC; a Local value is returned as it is.
    DateTime ToLocalTime() const;
    /// Local and Unspecified are taken as local time; a Utc value is returned as it is.
    DateTime ToUniversalTime() const;

    // formatting and parsing (invariant culture)
    /// .NET custom format: yyyy yy y, MM M MMM MMMM, dd d ddd dddd, HH H, hh h, mm m, ss s,
    /// f..fffffff, F..FFFFFFF, tt t, K; 'quoted' or "quoted" text, \x escapes, % before a single
    /// specifier; every other character is literal. A one-letter pattern is a standard format:
    /// d D t T g G s u o O r R.
    std::string Format(std::string_view pattern) const;
    /// "MM/dd/yyyy HH:mm:ss", the invariant culture's default.
    std::string ToString() const;
    /// "yyyy-MM-ddTHH:mm:ss" (no fraction, no zone).
    std::string ToIso8601() const;
    /// "Sun, 27 Dec 2026 08:30:00 GMT". Like .NET's "R", the value is printed as it is: call
    /// ToUniversalTime first for a local value.
    std::string ToRfc1123() const;

    /// Exact parse of the whole text against a pattern of Format's specifiers (one-letter standard
    /// patterns too). Numbers: "dd" needs two digits, "d" one or two. "hh"/"h" without "tt" read
    /// as AM. A day name must match the date. Missing date parts follow .NET: no date at all gives
    /// the clock's today, a missing year the current year, a missing month or day 1. The kind is
    /// Unspecified unless the text carries "Z" for K.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern);
    /// "yyyy-MM-dd", "yyyy-MM-ddTHH:mm", "yyyy-MM-ddTHH:mm:ss[.f to .fffffff]", optionally followed
    /// by "Z" (kind Utc); the forms with a time may also end in "+hh:mm"/"-hh:mm" (converted to
    /// UTC, kind Utc). Without a zone the kind is Unspecified.
    static std::optional<DateTime> ParseIso8601(std::string_view text);
    /// "ddd, dd MMM yyyy HH:mm:ss GMT" (the HTTP date); gives kind Utc. The day name must match.
    static std::optional<DateTime> ParseRfc1123(std::string_view text);

    // OLE Automation dates: days since 1899-12-30 00:00, the fraction the time of day (also for
    // negative values: -1.25 is 1899-12-29 06:00).
    /// Fails for dates before 0100-01-01, except that 0001-01-01 00:00 gives 0 and a value within
    /// the first day is taken as a time on 1899-12-30. Truncates to the millisecond, toward
    /// 1899-12-30 (so before it, toward the later millisecond), as .NET does.
    std::optional<double> TryToOADate() const;
    /// Out of range gives the value of 0100-01-01 (-657434) and logs a warning.
    double ToOADate() const;
    /// Valid for -657435 < value < 2958466; NaN and infinities fail. Rounds to the millisecond;
    /// the kind is Unspecified.
    static std::optional<DateTime> TryFromOADate(double value);
    /// Invalid values give MinValue and log a warning.
    static DateTime FromOADate(double value);
    /// The float mirrors of the save record: the double narrowed to the nearest float, read back by
    /// widening. Between 1989 and 2079 they resolve 1/256 day.
    float ToOADateFloat() const { return static_cast<float>(ToOADate()); }
    static DateTime FromOADateFloat(float value) { return FromOADate(static_cast<double>(value)); }
    static std::optional<DateTime> TryFromOADateFloat(float value) { return TryFromOADate(static_cast<double>(value)); }

  private:
    /// Same kind bits, other ticks (already in range).
    constexpr DateTime WithTicks(std::int64_t ticks) const {
        DateTime d;
        d.data_ = static_cast<std::uint64_t>(ticks) | (data_ & ~static_cast<std::uint64_t>(kTicksMask));
        return d;
    }
    void Parts(int& year, int& month, int& day) const;

    std::uint64_t data_ = 0;
};

inline constexpr DateTime DateTime::MinValue{0};
inline constexpr DateTime DateTime::MaxValue{kMaxTicks};

/// For logs and test failures: Format("o") and TimeSpan::ToString().
std::ostream& operator<<(std::ostream& out, DateTime value);
std::ostream& operator<<(std::ostream& out, TimeSpan value);

} // namespace engine
