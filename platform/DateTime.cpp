/*
 * Builds calendar dates and time spans on 64-bit tick counts, with arithmetic, formatting, parsing
 * and OLE Automation conversion. A date is a tick count from 0001-01-01 plus a kind; Parts splits
 * the count into year, month and day, and DaysFromDate with FromParts goes the other way.
 * Operations that can leave the range come as a Try form returning an empty optional and a plain
 * form that clamps or falls back and logs. Format and ParseExact both expand one-letter patterns
 * through StandardPattern and then walk the pattern run by run, so a change to a pattern letter
 * usually belongs in both.
 */
#include "platform/DateTime.h"

#include "platform/Clock.h"
#include "platform/Log.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

namespace engine {

namespace {

// Wide enough for any sum or product of tick counts we form, so range checks come after the sum.
__extension__ typedef __int128 Wide;

constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;
constexpr std::int64_t kMillisPerDay = 86400000;
constexpr std::int64_t kDaysPerYear = 365;
constexpr std::int64_t kDaysPer4Years = kDaysPerYear * 4 + 1;
constexpr std::int64_t kDaysPer100Years = kDaysPer4Years * 25 - 1;
constexpr std::int64_t kDaysPer400Years = kDaysPer100Years * 4 + 1;
// 4 * 146097 + 3 * 36524 = 693960 days is 1901-01-01. Taking off the 365 days of 1900, not a leap
// year, and two more gives 693593.
constexpr std::int64_t kDaysTo1899 = kDaysPer400Years * 4 + kDaysPer100Years * 3 - 367; // 1899-12-30
// 25 cycles reach 10001-01-01, and the leap year 10000 takes off 366, leaving 3652059 days. This
// is an exclusive bound: the first day that cannot be represented.
constexpr std::int64_t kDaysTo10000 = kDaysPer400Years * 25 - 366;
constexpr std::int64_t kMaxMillis = kDaysTo10000 * kMillisPerDay;
constexpr std::int64_t kDoubleDateOffset = kDaysTo1899 * kTicksPerDay;
constexpr std::int64_t kOADateMinTicks = (kDaysPer100Years - kDaysPerYear) * kTicksPerDay; // 0100-01-01
// Both limits are exclusive. 0100-01-01 is day -657434, and values down to just above -657435
// still belong to that day, because the fraction of a negative date counts forward. The upper
// limit is 10000-01-01, 3652059 - 693593.
constexpr double kOADateMin = -657435.0;
constexpr double kOADateMax = 2958466.0;

// Entry m - 1 holds the days before month m. The thirteenth entry is the length of the year, so
// toMonth[month] - toMonth[month - 1] also works for December.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// The order must match the integer values of DayOfWeek(): Format indexes this table with them, and
// ParseExact compares a matched index against them.
constexpr const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

bool Leap(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool ValidDate(int year, int month, int day) {
    // The year and month tests come first, so DaysInMonth is asked about a real month and its
    // answer of 0 for bad input never decides the result.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DateTime::DaysInMonth(year, month);
}

/// Days from 0001-01-01 to the given (valid) date.
std::int64_t DaysFromDate(int year, int month, int day) {
    // The month must be 1 to 12, since it indexes the table unchecked. For 2000-03-01, y is 1999:
    // 729635 + 499 - 19 + 4 = 730119 days up to 1 January, then 60 for January and leap February,
    // giving 730179.
    const int* toMonth = Leap(year) ? kDaysToMonth366 : kDaysToMonth365;
    std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + toMonth[month - 1] + day - 1;
}

std::optional<std::int64_t> MillisFromDouble(double value, double scale) {
    // .NET's Add(double, scale): round half away from zero to the millisecond.
    double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    // Written as a negated conjunction so that NaN, which fails both comparisons, is refused too.
    // The bound also keeps the cast to an integer defined and leaves room for the callers to
    // multiply by ticks per millisecond without overflow.
    if (!(millis > -static_cast<double>(kMaxMillis) && millis < static_cast<double>(kMaxMillis))) return std::nullopt;
    return static_cast<std::int64_t>(millis);
}

// Rounds to the millisecond as MillisFromDouble does, but saturates instead of failing: too large
// gives MaxValue, too small MinValue, and NaN becomes Zero. The limits are tested before the cast,
// because converting an out-of-range double to an integer is undefined.
TimeSpan SpanFromDouble(double value, double scale) {
    if (std::isnan(value)) return TimeSpan::Zero;
    double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    constexpr double kLimit = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
    if (millis >= kLimit) return TimeSpan::MaxValue;
    if (millis <= -kLimit) return TimeSpan::MinValue;
    return TimeSpan(static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

// The width is a minimum, so a longer number is written in full: 2024 at width 3 stays "2024". A
// minus sign counts towards the width.
void Pad(std::string& out, long long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    out += buf;
}

// Length of the run of equal characters starting at i, which must lie inside p. The result is
// therefore at least 1, and callers that step by it make progress.
int RepeatCount(std::string_view p, std::size_t i) {
    std::size_t j = i;
    while (j < p.size() && p[j] == p[i])
        ++j;
    return static_cast<int>(j - i);
}

/// Expands a one-letter standard pattern; others come back unchanged.
std::string_view StandardPattern(std::string_view pattern) {
    // A single letter is read as a standard pattern, so a custom pattern of one letter needs a
    // percent sign: "d" gives the whole date, while "%d" has two characters, passes through and
    // gives the day alone. The view returned points at a string literal or at the caller's own
    // text, so the caller's text must outlive it.
    if (pattern.size() != 1) return pattern;
    switch (pattern[0]) {
    case 'd':
        return "MM/dd/yyyy";
    case 'D':
        return "dddd, dd MMMM yyyy";
    case 't':
        return "HH:mm";
    case 'T':
        return "HH:mm:ss";
    case 'g':
        return "MM/dd/yyyy HH:mm";
    case 'G':
        return "MM/dd/yyyy HH:mm:ss";
    case 's':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'u':
        return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'o':
    case 'O':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'r':
    case 'R':
        return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    default:
        return pattern;
    }
}

/// The zone suffix of "K": "Z" for UTC, the local offset for Local, nothing for Unspecified.
std::string KindSuffix(DateTime value) {
    if (value.Kind() == DateTimeKind::Utc) return "Z";
    if (value.Kind() != DateTimeKind::Local) return "";
    // The offset is the local reading minus the same instant in UTC, in whole minutes. The sign is
    // written first and the magnitude split afterwards, so -210 becomes "-03:30" and neither half
    // carries a sign of its own.
    std::int64_t offset = (value.Ticks() - value.ToUniversalTime().Ticks()) / TimeSpan::TicksPerMinute;
    std::string out = offset < 0 ? "-" : "+";
    if (offset < 0) offset = -offset;
    Pad(out, offset / 60, 2);
    out += ':';
    Pad(out, offset % 60, 2);
    return out;
}

// ---- exact parsing ----

struct ParseState {
    std::string_view text;
    std::size_t pos = 0;
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
    std::int64_t fraction = 0; // ticks
    int dayOfWeek = -1;
    int timeMark = -1; // 0 AM, 1 PM
    bool hour12 = false;
    bool twoDigitYear = false;
    DateTimeKind kind = DateTimeKind::Unspecified;

    // Reads up to maxLen ASCII digits and fails below minLen. The output is written only on
    // success, but pos stays past the digits already read, so a failure has to end the whole
    // parse.
    bool Digits(int minLen, int maxLen, int& out) {
        int value = 0, n = 0;
        while (n < maxLen && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Past nine digits the number is out of every field's range anyway; stop growing it.
            value = value >= 100000000 ? 999999999 : value * 10 + (text[pos] - '0');
            ++pos;
            ++n;
        }
        if (n < minLen) return false;
        out = value;
        return true;
    }
    /// .NET refuses a field given twice with different values.
    static bool Set(int& field, int value) {
        if (field != -1 && field != value) return false;
        field = value;
        return true;
    }
    // Folds ASCII letters only. pos moves only after a complete match, so a caller can try one
    // word after another from the same place.
    bool MatchInsensitive(std::string_view word) {
        if (text.size() - pos < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            char a = text[pos + i], b = word[i];
            if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
            if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
            if (a != b) return false;
        }
        pos += word.size();
        return true;
    }
    /// Index of the longest name matched (full names before abbreviations), or -1.
    int MatchName(const char* const* names, int count, bool abbreviated) {
        // The first match in table order wins. That is unambiguous because no full name begins
        // with another and the three-letter forms all differ within each table.
        for (int i = 0; i < count; ++i) {
            std::string_view name = names[i];
            if (abbreviated) name = name.substr(0, 3);
            if (MatchInsensitive(name)) return i;
        }
        return -1;
    }
    bool Literal(char c) {
        if (pos >= text.size() || text[pos] != c) return false;
        ++pos;
        return true;
    }
};

// Consumes one pattern token at p[i] together with the text it matches, and moves i past the token
// on success. False means the text does not fit or the pattern is malformed, and the state is then
// half-filled and must be dropped.
bool ParseToken(ParseState& s, std::string_view p, std::size_t& i) {
    char c = p[i];
    int n = RepeatCount(p, i);
    int v = 0;
    switch (c) {
    case 'y':
        // One or two letters take a short year, completed to a century later by ParseExact. Longer
        // runs need exactly as many digits as letters.
        if (n <= 2) {
            s.twoDigitYear = true;
            if (!s.Digits(n, 2, v)) return false;
        } else if (!s.Digits(n, n, v)) {
            return false;
        }
        i += n;
        return ParseState::Set(s.year, v);
    case 'M':
        if (n <= 2) {
            if (!s.Digits(n, 2, v)) return false;
        } else {
            int m = s.MatchName(kMonthNames, 12, n == 3);
            if (m < 0) return false;
            v = m + 1;
        }
        i += n;
        return ParseState::Set(s.month, v);
    case 'd':
        if (n <= 2) {
            if (!s.Digits(n, 2, v)) return false;
            i += n;
            return ParseState::Set(s.day, v);
        } else {
            int w = s.MatchName(kDayNames, 7, n == 3);
            if (w < 0) return false;
            i += n;
            return ParseState::Set(s.dayOfWeek, w);
        }
    case 'h':
        // Only the flag differs from 'H'. Turning the hour into 24-hour form waits until
        // ParseExact has seen the whole text, since the AM/PM mark may come before or after it.
        s.hour12 = true;
        [[fallthrough]];
    case 'H':
        if (!s.Digits(n < 2 ? 1 : 2, 2, v)) return false;
        i += n;
        return ParseState::Set(s.hour, v);
    case 'm':
        if (!s.Digits(n < 2 ? 1 : 2, 2, v)) return false;
        i += n;
        return ParseState::Set(s.minute, v);
    case 's':
        if (!s.Digits(n < 2 ? 1 : 2, 2, v)) return false;
        i += n;
        return ParseState::Set(s.second, v);
    case 'f':
    case 'F': {
        if (n > 7) return false;
        std::size_t start = s.pos;
        // 'f' needs exactly n digits, while 'F' takes as many as there are up to n, even none. The
        // digits are then scaled to seven places: "25" read by "ff" becomes 2500000 ticks, a
        // quarter of a second.
        if (!s.Digits(c == 'f' ? n : 0, n, v)) return false;
        int digits = static_cast<int>(s.pos - start);
        std::int64_t ticks = v;
        for (int k = digits; k < 7; ++k)
            ticks *= 10;
        s.fraction = ticks;
        i += n;
        return true;
    }
    case 't': {
        int mark = -1;
        if (n == 1) {
            if (s.MatchInsensitive("A"))
                mark = 0;
            else if (s.MatchInsensitive("P"))
                mark = 1;
        } else {
            if (s.MatchInsensitive("AM"))
                mark = 0;
            else if (s.MatchInsensitive("PM"))
                mark = 1;
        }
        if (mark < 0) return false;
        i += n;
        return ParseState::Set(s.timeMark, mark);
    }
    case 'K':
        // The "Z" is optional, and without it the kind stays as it was. Numeric offsets are not
        // read here; ParseIso8601 strips them before it calls ParseExact.
        if (s.Literal('Z')) s.kind = DateTimeKind::Utc;
        i += n;
        return true;
    case '\'':
    case '"': {
        // Quoted text must match exactly, case included, and a backslash takes the next character
        // literally. A quoted 'Z', as in the "u" pattern, is plain text and leaves the kind alone.
        std::size_t j = i + 1;
        while (j < p.size() && p[j] != c) {
            if (p[j] == '\\' && j + 1 < p.size()) ++j;
            if (!s.Literal(p[j])) return false;
            ++j;
        }
        if (j >= p.size()) return false; // unterminated quote in the pattern
        i = j + 1;
        return true;
    }
    case '\\':
        if (i + 1 >= p.size()) return false;
        i += 2;
        return s.Literal(p[i - 1]);
    case '%':
        ++i;
        return true;
    default:
        // Consumes one character even inside a longer run; the next call handles the following
        // one.
        ++i;
        return s.Literal(c);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TimeSpan

namespace {
// Brings a 128-bit tick count back to 64 bits, saturating at either end. The constructors and
// operators compute in Wide first because, for example, 2147483647 days is about 1.9e21 ticks, far
// beyond the 64-bit limit of about 9.2e18.
TimeSpan SpanFromWide(Wide ticks) {
    if (ticks > INT64_MAX) return TimeSpan::MaxValue;
    if (ticks < INT64_MIN) return TimeSpan::MinValue;
    return TimeSpan(static_cast<std::int64_t>(ticks));
}
} // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds)
    : TimeSpan(SpanFromWide((static_cast<Wide>(hours) * 3600 + static_cast<Wide>(minutes) * 60 + seconds) * TicksPerSecond)) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : TimeSpan(SpanFromWide(
          ((static_cast<Wide>(days) * 86400 + static_cast<Wide>(hours) * 3600 + static_cast<Wide>(minutes) * 60 + seconds) *
               1000 +
           milliseconds) *
          TicksPerMillisecond)) {}

TimeSpan TimeSpan::FromDays(double days) {
    return SpanFromDouble(days, 86400000.0);
}
TimeSpan TimeSpan::FromHours(double hours) {
    return SpanFromDouble(hours, 3600000.0);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return SpanFromDouble(minutes, 60000.0);
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return SpanFromDouble(seconds, 1000.0);
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return SpanFromDouble(milliseconds, 1.0);
}

// Clamps to whole milliseconds that fit the tick range: MaxValue is 922337203685477.58 ms and
// comes back as 922337203685477.
double TimeSpan::TotalMilliseconds() const {
    constexpr double kMax = static_cast<double>(INT64_MAX / TicksPerMillisecond);
    constexpr double kMin = static_cast<double>(INT64_MIN / TicksPerMillisecond);
    double ms = static_cast<double>(ticks_) * (1.0 / TicksPerMillisecond);
    return ms > kMax ? kMax : ms < kMin ? kMin : ms;
}

// The smallest 64-bit value has no positive counterpart and negating it would overflow, so
// MinValue maps to MaxValue.
TimeSpan TimeSpan::Duration() const {
    return ticks_ == INT64_MIN ? MaxValue : TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

// The days part appears only when it is not zero, and the fraction, in seven digits, only when
// there is one. A span of 90061.5 seconds prints as "1.01:01:01.5000000".
std::string TimeSpan::ToString() const {
    std::string out;
    // Work on the magnitude as unsigned so MinValue has one too.
    unsigned long long t = ticks_ < 0 ? 0ull - static_cast<unsigned long long>(ticks_) : static_cast<unsigned long long>(ticks_);
    if (ticks_ < 0) out += '-';
    unsigned long long days = t / TicksPerDay;
    unsigned long long rest = t % TicksPerDay;
    if (days) out += std::to_string(days) + ".";
    Pad(out, static_cast<long long>(rest / TicksPerHour), 2);
    out += ':';
    Pad(out, static_cast<long long>(rest / TicksPerMinute % 60), 2);
    out += ':';
    Pad(out, static_cast<long long>(rest / TicksPerSecond % 60), 2);
    if (rest % TicksPerSecond) {
        out += '.';
        Pad(out, static_cast<long long>(rest % TicksPerSecond), 7);
    }
    return out;
}

// Reports overflow as an empty result, where operator+ saturates at the nearest limit.
std::optional<TimeSpan> TimeSpan::TryAdd(TimeSpan other) const {
    std::int64_t r;
    if (__builtin_add_overflow(ticks_, other.ticks_, &r)) return std::nullopt;
    return TimeSpan(r);
}

std::optional<TimeSpan> TimeSpan::TrySubtract(TimeSpan other) const {
    std::int64_t r;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &r)) return std::nullopt;
    return TimeSpan(r);
}

TimeSpan operator+(TimeSpan a, TimeSpan b) {
    return SpanFromWide(static_cast<Wide>(a.ticks_) + b.ticks_);
}
TimeSpan operator-(TimeSpan a, TimeSpan b) {
    return SpanFromWide(static_cast<Wide>(a.ticks_) - b.ticks_);
}
// Widening before the negation lets MinValue be negated; the result then saturates to MaxValue.
TimeSpan operator-(TimeSpan a) {
    return SpanFromWide(-static_cast<Wide>(a.ticks_));
}

// ---------------------------------------------------------------------------------------------
// DateTime: construction and parts

DateTime::DateTime(int year, int month, int day, DateTimeKind kind) : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

// Delegating with zero ticks first gives the object its fallback value, 0001-01-01 with the given
// kind. Bad parts therefore do not throw; they log an error and leave that value. Use FromParts
// when the caller has to know about the failure.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : DateTime(0, kind) {
    if (auto d = FromParts(year, month, day, hour, minute, second, millisecond, kind)) {
        *this = *d;
        return;
    }
    char buf[160];
    std::snprintf(buf, sizeof buf, "DateTime: bad parts %04d-%02d-%02d %02d:%02d:%02d.%03d; using 0001-01-01", year, month, day,
                  hour, minute, second, millisecond);
    Log::Error(buf);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond,
                                            DateTimeKind kind) {
    // The date must be checked before DaysFromDate uses the month as a table index. Hour 24 and
    // second 60 are refused below rather than carried over.
    if (!ValidDate(year, month, day)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        return std::nullopt;
    if (kind != DateTimeKind::Unspecified && kind != DateTimeKind::Utc && kind != DateTimeKind::Local) return std::nullopt;
    std::int64_t ticks = DaysFromDate(year, month, day) * kTicksPerDay + hour * TimeSpan::TicksPerHour +
                         minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
                         millisecond * TimeSpan::TicksPerMillisecond;
    return DateTime(ticks, kind);
}

std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
    if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
    if (kind != DateTimeKind::Unspecified && kind != DateTimeKind::Utc && kind != DateTimeKind::Local) return std::nullopt;
    return DateTime(ticks, kind);
}

// Peels off cycles from the largest down, then finds the month from the day of the year. For
// 2024-02-29 the day number is 738944: five 400-year cycles leave 8459, no century, five 4-year
// cycles leave 1154, and three years leave 59. The year is 2000 + 20 + 3 + 1, and day 59 of a leap
// year is 29 February.
void DateTime::Parts(int& year, int& month, int& day) const {
    // The 400/100/4/1-year cycles of the Gregorian calendar, as .NET splits them.
    std::int64_t n = Ticks() / kTicksPerDay;
    std::int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    std::int64_t y100 = n / kDaysPer100Years;
    // The 400-year cycle has one day more than four centuries. 2000-12-31 leaves 146096 days,
    // which divides to 4; without the cap it would fall into the next year.
    if (y100 == 4) y100 = 3; // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    std::int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    std::int64_t y1 = n / kDaysPerYear;
    if (y1 == 4) y1 = 3; // the last day of a 4-year cycle
    year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    n -= y1 * kDaysPerYear;
    // The counters start at zero, so y1 == 3 is the fourth year of its group. y4 == 24 then means
    // a year ending in 00, which is a leap year only in the last century of the cycle.
    bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int* toMonth = leap ? kDaysToMonth366 : kDaysToMonth365;
    // Dividing by 32 works because no month is longer than 31 days. 1 February has n = 31 and
    // starts at month 1; the loop then moves it on to 2.
    int m = static_cast<int>(n >> 5) + 1; // a first guess never past the answer
    while (n >= toMonth[m])
        ++m;
    month = m;
    day = static_cast<int>(n - toMonth[m - 1] + 1);
}

int DateTime::Year() const {
    int y, m, d;
    Parts(y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    Parts(y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    Parts(y, m, d);
    return d;
}

int DateTime::DayOfYear() const {
    int y, m, d;
    Parts(y, m, d);
    return static_cast<int>(Ticks() / kTicksPerDay - DaysFromDate(y, 1, 1)) + 1;
}

bool DateTime::IsLeapYear(int year) {
    return year >= 1 && year <= 9999 && Leap(year);
}

int DateTime::DaysInMonth(int year, int month) {
    // Answers 0 for a year or month out of range instead of reading past the table.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    const int* toMonth = Leap(year) ? kDaysToMonth366 : kDaysToMonth365;
    return toMonth[month] - toMonth[month - 1];
}

// ---------------------------------------------------------------------------------------------
// DateTime: arithmetic

std::optional<DateTime> DateTime::TryAddTicks(std::int64_t ticks) const {
    std::int64_t t = Ticks();
    // Compares with the room left on each side instead of adding first, so even extreme arguments
    // cannot overflow. Landing exactly on zero or kMaxTicks is allowed.
    if (ticks > kMaxTicks - t || ticks < -t) return std::nullopt;
    return WithTicks(t + ticks);
}

std::optional<DateTime> DateTime::TryAddMilliseconds(double milliseconds) const {
    // Fractions are rounded to whole milliseconds before being added, so 0.4 ms adds nothing. The
    // second, minute, hour and day forms share this through their scale; TryAddTicks is the way to
    // add anything finer.
    auto millis = MillisFromDouble(milliseconds, 1.0);
    if (!millis) return std::nullopt;
    return TryAddTicks(*millis * TimeSpan::TicksPerMillisecond);
}

std::optional<DateTime> DateTime::TryAddSeconds(double seconds) const {
    auto millis = MillisFromDouble(seconds, 1000.0);
    if (!millis) return std::nullopt;
    return TryAddTicks(*millis * TimeSpan::TicksPerMillisecond);
}

std::optional<DateTime> DateTime::TryAddMinutes(double minutes) const {
    auto millis = MillisFromDouble(minutes, 60000.0);
    if (!millis) return std::nullopt;
    return TryAddTicks(*millis * TimeSpan::TicksPerMillisecond);
}

std::optional<DateTime> DateTime::TryAddHours(double hours) const {
    auto millis = MillisFromDouble(hours, 3600000.0);
    if (!millis) return std::nullopt;
    return TryAddTicks(*millis * TimeSpan::TicksPerMillisecond);
}

std::optional<DateTime> DateTime::TryAddDays(double days) const {
    // A day here is a fixed 24 hours, with no allowance for clock changes in a local zone.
    auto millis = MillisFromDouble(days, 86400000.0);
    if (!millis) return std::nullopt;
    return TryAddTicks(*millis * TimeSpan::TicksPerMillisecond);
}

std::optional<DateTime> DateTime::TryAddMonths(int months) const {
    // 120000 months is 10000 years, more than the whole calendar, and the bound keeps the int
    // arithmetic below from overflowing.
    if (months < -120000 || months > 120000) return std::nullopt;
    int y, m, d;
    Parts(y, m, d);
    int i = m - 1 + months;
    if (i >= 0) {
        m = i % 12 + 1;
        y += i / 12;
    } else {
        // Division truncates toward zero, so negative month indexes need shifted formulas. January
        // minus one month gives i = -1, hence month 12 and year - 1; i = -12 gives month 1, also
        // in year - 1.
        m = 12 + (i + 1) % 12;
        y += (i - 11) / 12;
    }
    if (y < 1 || y > 9999) return std::nullopt;
    int last = DaysInMonth(y, m);
    // A day missing from the target month becomes its last day, so 31 January plus one month is 28
    // or 29 February. Adding a month and taking it away again may therefore not return the
    // starting date. The time of day is kept.
    if (d > last) d = last;
    return WithTicks(DaysFromDate(y, m, d) * kTicksPerDay + Ticks() % kTicksPerDay);
}

std::optional<DateTime> DateTime::TryAddYears(int years) const {
    // Keeps years * 12 within the limit of TryAddMonths and free of overflow. 29 February plus one
    // year becomes 28 February.
    if (years < -10000 || years > 10000) return std::nullopt;
    return TryAddMonths(years * 12);
}

namespace {
// Turns an empty Try result into the nearest limit and logs a warning. upward picks the end,
// because the empty result does not say which side was passed; the limit takes the kind of the
// starting value.
DateTime Clamped(DateTime from, std::optional<DateTime> result, bool upward, const char* what) {
    if (result) return *result;
    DateTime limit = DateTime::SpecifyKind(upward ? DateTime::MaxValue : DateTime::MinValue, from.Kind());
    Log::Warning(std::string("DateTime: ") + what + " from " + from.Format("o") + " leaves 0001..9999; clamped to " +
                 limit.Format("o"));
    return limit;
}
} // namespace

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    return Clamped(*this, TryAddTicks(ticks), ticks > 0, "AddTicks");
}
DateTime DateTime::AddMilliseconds(double v) const {
    return Clamped(*this, TryAddMilliseconds(v), v > 0, "AddMilliseconds");
}
DateTime DateTime::AddSeconds(double v) const {
    return Clamped(*this, TryAddSeconds(v), v > 0, "AddSeconds");
}
DateTime DateTime::AddMinutes(double v) const {
    return Clamped(*this, TryAddMinutes(v), v > 0, "AddMinutes");
}
DateTime DateTime::AddHours(double v) const {
    return Clamped(*this, TryAddHours(v), v > 0, "AddHours");
}
DateTime DateTime::AddDays(double v) const {
    // NaN has no direction: TryAddDays would come back empty and v > 0 would be false, sending the
    // date to MinValue. It is returned unchanged instead.
    if (std::isnan(v)) {
        Log::Warning("DateTime: AddDays(NaN) ignored");
        return *this;
    }
    return Clamped(*this, TryAddDays(v), v > 0, "AddDays");
}
DateTime DateTime::AddMonths(int months) const {
    return Clamped(*this, TryAddMonths(months), months > 0, "AddMonths");
}
DateTime DateTime::AddYears(int years) const {
    return Clamped(*this, TryAddYears(years), years > 0, "AddYears");
}

DateTime DateTime::Subtract(TimeSpan span) const {
    // Negating this value would overflow. Taking away the most negative span means moving forward
    // past the end, so the result goes straight to the upper limit. For other spans the direction
    // is likewise the reverse of the sign.
    if (span.Ticks() == INT64_MIN) return Clamped(*this, std::nullopt, true, "Subtract");
    return Clamped(*this, TryAddTicks(-span.Ticks()), span.Ticks() < 0, "Subtract");
}

// ---------------------------------------------------------------------------------------------
// DateTime: zones

DateTime DateTime::ToLocalTime() const {
    if (Kind() == DateTimeKind::Local) return *this;
    return Clock::UtcToLocal(*this);
}

DateTime DateTime::ToUniversalTime() const {
    // An Unspecified value is converted here as local time, whereas ToLocalTime hands it to the
    // clock as UTC. Set the kind first if the other reading is meant.
    if (Kind() == DateTimeKind::Utc) return *this;
    return Clock::LocalToUtc(*this);
}

// ---------------------------------------------------------------------------------------------
// DateTime: formatting

std::string DateTime::Format(std::string_view pattern) const {
    std::string_view p = StandardPattern(pattern);
    int year, month, day;
    Parts(year, month, day);
    int hour = Hour();
    std::int64_t fraction = Ticks() % TimeSpan::TicksPerSecond;
    std::string out;
    std::size_t i = 0;
    while (i < p.size()) {
        char c = p[i];
        int n = RepeatCount(p, i);
        switch (c) {
        case 'y':
            if (n <= 2)
                Pad(out, year % 100, n);
            else
                Pad(out, year, n);
            break;
        case 'M':
            if (n <= 2)
                Pad(out, month, n);
            else
                out += n == 3 ? std::string(kMonthNames[month - 1], 3) : kMonthNames[month - 1];
            break;
        case 'd':
            if (n <= 2)
                Pad(out, day, n);
            else {
                int w = static_cast<int>(DayOfWeek());
                out += n == 3 ? std::string(kDayNames[w], 3) : kDayNames[w];
            }
            break;
        case 'h':
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            Pad(out, hour % 12 == 0 ? 12 : hour % 12, n < 2 ? 1 : 2);
            break;
        case 'H':
            Pad(out, hour, n < 2 ? 1 : 2);
            break;
        case 'm':
            Pad(out, Minute(), n < 2 ? 1 : 2);
            break;
        case 's':
            Pad(out, Second(), n < 2 ? 1 : 2);
            break;
        case 'f':
        case 'F': {
            int digits = n > 7 ? 7 : n;
            // Digits are cut off, not rounded: a fraction of 1299999 ticks under "ff" prints "12".
            // Runs longer than seven print seven digits here, while ParseToken refuses them.
            std::int64_t v = fraction;
            for (int k = digits; k < 7; ++k)
                v /= 10;
            std::string f;
            Pad(f, v, digits);
            // 'F' drops trailing zeros, and if nothing is left it also removes the point just
            // written. "ss.FFF" on a whole second therefore ends after the seconds.
            if (c == 'F') {
                while (!f.empty() && f.back() == '0')
                    f.pop_back();
                if (f.empty() && !out.empty() && out.back() == '.') out.pop_back();
            }
            out += f;
            break;
        }
        case 't':
            if (n == 1)
                out += hour < 12 ? 'A' : 'P';
            else
                out += hour < 12 ? "AM" : "PM";
            break;
        case 'K':
            out += KindSuffix(*this);
            break;
        case '\'':
        case '"': {
            std::size_t j = i + 1;
            while (j < p.size() && p[j] != c) {
                if (p[j] == '\\' && j + 1 < p.size()) ++j;
                out += p[j];
                ++j;
            }
            // An unterminated quote copies the rest of the pattern, where ParseToken would refuse
            // it.
            i = j < p.size() ? j + 1 : j;
            continue;
        }
        case '\\':
            if (i + 1 < p.size()) out += p[i + 1];
            i += 2;
            continue;
        case '%':
            i += 1;
            continue;
        default:
            out.append(static_cast<std::size_t>(n), c);
            break;
        }
        i += static_cast<std::size_t>(n);
    }
    return out;
}

std::string DateTime::ToString() const {
    return Format("G");
}
std::string DateTime::ToIso8601() const {
    return Format("s");
}
std::string DateTime::ToRfc1123() const {
    // "GMT" is fixed text in the pattern and Format converts nothing, so the value should already
    // be in UTC.
    return Format("R");
}

// ---------------------------------------------------------------------------------------------
// DateTime: parsing

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern) {
    std::string_view p = StandardPattern(pattern);
    if (p.empty()) return std::nullopt;
    ParseState s;
    s.text = text;
    std::size_t i = 0;
    while (i < p.size())
        if (!ParseToken(s, p, i)) return std::nullopt;
    // Text left over after the last token makes the parse fail, so the pattern has to account for
    // the whole input.
    if (s.pos != text.size()) return std::nullopt;

    if (s.twoDigitYear && s.year >= 0)
        s.year += s.year <= 29 ? 2000 : 1900; // two-digit years end at 2029 (the calendar's default)
    // Missing date fields get defaults, and the clock is read only when one is missing. A bare
    // time such as "HH:mm" falls on today, a year alone on 1 January, and a month and day in the
    // current year.
    if (s.year == -1 || s.month == -1 || s.day == -1) {
        DateTime today = Clock::Now();
        if (s.month == -1 && s.day == -1) {
            if (s.year == -1) {
                s.year = today.Year();
                s.month = today.Month();
                s.day = today.Day();
            } else {
                s.month = 1;
                s.day = 1;
            }
        } else {
            if (s.year == -1) s.year = today.Year();
            if (s.month == -1) s.month = 1;
            if (s.day == -1) s.day = 1;
        }
    }
    int hour = s.hour == -1 ? 0 : s.hour;
    // 12 AM becomes 0 and 12 PM stays 12, while 3 PM becomes 15. Hours above 12 do not fit this
    // clock and are refused.
    if (s.hour12) {
        // A 12-hour clock without a designator reads as AM, as .NET does.
        if (hour > 12) return std::nullopt;
        if (s.timeMark == 1)
            hour = hour == 12 ? 12 : hour + 12;
        else if (hour == 12)
            hour = 0;
    } else if ((s.timeMark == 0 && hour >= 12) || (s.timeMark == 1 && hour < 12)) {
        return std::nullopt; // "17:15 AM", "03:15 PM"
    }
    auto d = FromParts(s.year, s.month, s.day, hour, s.minute == -1 ? 0 : s.minute, s.second == -1 ? 0 : s.second, 0, s.kind);
    if (!d) return std::nullopt;
    // FromParts takes nothing finer than milliseconds, so the ticks are added afterwards. With at
    // most seven digits the fraction stays below one second and cannot carry into the next day.
    d = DateTime(d->Ticks() + s.fraction, s.kind);
    // A weekday name never chooses the date; it only has to agree with it. The check waits until
    // missing fields are filled in and the date is known.
    if (s.dayOfWeek != -1 && s.dayOfWeek != static_cast<int>(d->DayOfWeek())) return std::nullopt;
    return d;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    // Split off the zone designator, then match one of the fixed shapes.
    DateTimeKind kind = DateTimeKind::Unspecified;
    std::int64_t offsetTicks = 0;
    if (!text.empty() && (text.back() == 'Z' || text.back() == 'z')) {
        kind = DateTimeKind::Utc;
        text.remove_suffix(1);
    } else if (text.size() > 16 && (text[text.size() - 6] == '+' || text[text.size() - 6] == '-')) {
        std::string_view zone = text.substr(text.size() - 6);
        ParseState z;
        z.text = zone.substr(1);
        int hours = 0, minutes = 0;
        if (!z.Digits(2, 2, hours) || !z.Literal(':') || !z.Digits(2, 2, minutes) || hours > 14 || minutes > 59)
            return std::nullopt;
        offsetTicks = hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute;
        if (zone[0] == '-') offsetTicks = -offsetTicks;
        kind = DateTimeKind::Utc;
        text.remove_suffix(6);
    }
    std::optional<DateTime> d;
    // The length alone picks the pattern: date, minutes, seconds, or seconds with one to seven
    // fraction digits. Other lengths leave d empty and fail.
    if (text.size() == 10) {
        d = ParseExact(text, "yyyy-MM-dd");
    } else if (text.size() == 16) {
        d = ParseExact(text, "yyyy-MM-dd'T'HH:mm");
    } else if (text.size() == 19) {
        d = ParseExact(text, "yyyy-MM-dd'T'HH:mm:ss");
    } else if (text.size() >= 21 && text.size() <= 27 && text[19] == '.') {
        std::string pattern = "yyyy-MM-dd'T'HH:mm:ss.";
        // Twenty characters come before the fraction, so a text of 23 gets three f's.
        pattern.append(text.size() - 20, 'f');
        d = ParseExact(text, pattern);
    }
    if (!d) return std::nullopt;
    // Local time minus its offset is UTC: 10:00+02:00 becomes 08:00. Without an offset this adds
    // zero. It can fail near either end of the calendar, where the shift would leave the range.
    auto utc = d->TryAddTicks(-offsetTicks);
    if (!utc) return std::nullopt;
    return SpecifyKind(*utc, kind);
}

std::optional<DateTime> DateTime::ParseRfc1123(std::string_view text) {
    auto d = ParseExact(text, "R");
    if (!d) return std::nullopt;
    // The pattern matches "GMT" as plain text, so ParseExact returns Unspecified and the kind has
    // to be set here.
    return SpecifyKind(*d, DateTimeKind::Utc);
}

// ---------------------------------------------------------------------------------------------
// DateTime: OLE Automation dates

std::optional<double> DateTime::TryToOADate() const {
    std::int64_t value = Ticks();
    // Zero ticks, the default date, maps to 0.0 rather than being treated as midnight on
    // 1899-12-30, though both give the same number.
    if (value == 0) return 0.0;
    if (value < kTicksPerDay) value += kDoubleDateOffset; // a bare time of day: on 1899-12-30
    if (value < kOADateMinTicks) return std::nullopt;
    // Truncates toward zero, then moves a negative value's time of day into a positive fraction.
    std::int64_t millis = (value - kDoubleDateOffset) / TimeSpan::TicksPerMillisecond;
    if (millis < 0) {
        std::int64_t frac = millis % kMillisPerDay;
        // In this format the fraction counts forward even for negative days. 1899-12-29 06:00 lies
        // 64800000 ms before the origin; the remainder is -64800000, so 2 * 21600000 is taken off,
        // giving -108000000 ms, or -1.25.
        if (frac != 0) millis -= (kMillisPerDay + frac) * 2;
    }
    return static_cast<double>(millis) / static_cast<double>(kMillisPerDay);
}

double DateTime::ToOADate() const {
    if (auto v = TryToOADate()) return *v;
    Log::Warning("DateTime: " + Format("o") + " has no OLE Automation date (before 0100-01-01); using 0100-01-01");
    // Day number of 0100-01-01, the earliest date TryToOADate accepts.
    return -657434.0;
}

std::optional<DateTime> DateTime::TryFromOADate(double value) {
    if (!(value < kOADateMax) || !(value > kOADateMin)) return std::nullopt; // also NaN
    std::int64_t millis = static_cast<std::int64_t>(value * static_cast<double>(kMillisPerDay) + (value >= 0 ? 0.5 : -0.5));
    // -1.25 is one day back and then a quarter day forward.
    if (millis < 0) millis -= (millis % kMillisPerDay) * 2;
    millis += kDoubleDateOffset / TimeSpan::TicksPerMillisecond;
    if (millis < 0 || millis >= kMaxMillis) return std::nullopt;
    return DateTime(millis * TimeSpan::TicksPerMillisecond);
}

// Falls back to MinValue with a warning for NaN and values out of range; TryFromOADate lets the
// caller tell that apart from a real date.
DateTime DateTime::FromOADate(double value) {
    if (auto d = TryFromOADate(value)) return *d;
    char buf[96];
    std::snprintf(buf, sizeof buf, "DateTime: %.17g is not an OLE Automation date; using 0001-01-01", value);
    Log::Warning(buf);
    return MinValue;
}

std::ostream& operator<<(std::ostream& out, DateTime value) {
    // Uses the "o" pattern so that streamed dates keep all seven fraction digits and the zone
    // suffix, which ToString leaves out.
    return out << value.Format("o");
}
std::ostream& operator<<(std::ostream& out, TimeSpan value) {
    return out << value.ToString();
}

} // namespace engine
