/*
 * Checks date and time-span arithmetic, calendar rules, text formats and OLE Automation day
 * numbers, largely through tables of inputs and expected results. Expected dates are built by Make
 * from calendar parts, so the tables lean on the factory that the day-by-day walk tests first
 * against its own counter. Two styles of call are compared throughout: checked ones answer bad
 * input with an empty optional, plain ones clamp or fall back, and a LogCapture around them shows
 * what they logged. Equality ignores the kind, so tests that care about it check it separately or
 * compare the "o" text. Patterns without a date depend on the current day and run under a fixture
 * with a fixed clock.
 */
#include "platform/DateTime.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "support/GameFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::LogCapture;
using engine::LogLevel;
using engine::TimeSpan;

// Bad parts fail the test but don't stop it: the function returns a value, so it can't use ASSERT,
// and it goes on with a default DateTime instead of reading an empty optional.
DateTime Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0, DateTimeKind kind = DateTimeKind::Unspecified) {
    auto dt = DateTime::FromParts(y, mo, d, h, mi, s, ms, kind);
    EXPECT_TRUE(dt.has_value()) << y << "-" << mo << "-" << d;
    return dt.value_or(DateTime());
}

// Walks every day of the calendar with an independent counter and checks the parts both ways.
TEST(DateTime, EveryDayFromYear1ToYear9999RoundTripsThroughTicks) {
    int y = 1, m = 1, d = 1, dayOfYear = 1, weekday = 1; // 0001-01-01 was a Monday
    // Years 1 to 9999 hold 9999 * 365 days plus 2424 leap days (2499 - 99 + 24), which makes
    // 3652059.
    for (std::int64_t day = 0; day < 3652059; ++day) {
        // The time of day moves on by one second per day, so the split into hours, minutes and
        // seconds is walked as well. Day 90061 gets 90061 - 86400 = 3661 seconds, or 01:01:01.
        std::int64_t ticks = day * TimeSpan::TicksPerDay + (day % 86400) * TimeSpan::TicksPerSecond;
        DateTime dt(ticks);
        // A plain comparison instead of five EXPECTs on each of 3.6 million days; FAIL leaves the
        // test at the first wrong day, before later days can flood the output.
        if (dt.Year() != y || dt.Month() != m || dt.Day() != d || dt.DayOfYear() != dayOfYear ||
            static_cast<int>(dt.DayOfWeek()) != weekday) {
            FAIL() << "day " << day << ": expected " << y << "-" << m << "-" << d << " doy " << dayOfYear << " dow " << weekday
                   << ", got " << dt.Year() << "-" << dt.Month() << "-" << dt.Day() << " doy " << dt.DayOfYear() << " dow "
                   << static_cast<int>(dt.DayOfWeek());
        }
        // The ticks hold whole seconds, so parts down to the second are enough to rebuild the same
        // instant.
        auto back = DateTime::FromParts(y, m, d, dt.Hour(), dt.Minute(), dt.Second());
        if (!back || back->Ticks() != ticks) FAIL() << "FromParts of day " << day << " gave another instant";
        // Weekdays run from 0 for Sunday to 6 for Saturday, which is why the walk starts at 1.
        weekday = (weekday + 1) % 7;
        ++dayOfYear;
        // The month's length comes from the class under test; a wrong one would put the counter
        // out of step with Year, Month and Day on the next pass. The table in the next test checks
        // the lengths against fixed numbers.
        if (++d > DateTime::DaysInMonth(y, m)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
                dayOfYear = 1;
            }
        }
    }
    // The step after 9999-12-31 has rolled the counter over, which shows that the loop ended on
    // the calendar's last day and not before it.
    EXPECT_EQ(y, 10000);
    // The largest value is one tick before year 10000. A tick is 100 nanoseconds, hence seven
    // digits of fraction.
    DateTime last = DateTime::MaxValue;
    EXPECT_EQ(last.Format("yyyy-MM-dd HH:mm:ss.fffffff"), "9999-12-31 23:59:59.9999999");
    EXPECT_EQ(DateTime::MinValue.Format("yyyy-MM-dd HH:mm:ss"), "0001-01-01 00:00:00");
}

TEST(DateTime, LeapYearsAndMonthLengths) {
    // Years 0 and 10000 divide by 400 and would be leap years by the rule alone; they lie outside
    // the calendar, so they count as not leap and their months have 0 days.
    struct Case {
        int year;
        bool leap;
        int february;
    } cases[] = {{1, false, 28},   {4, true, 29},     {100, false, 28},  {400, true, 29},  {1900, false, 28}, {2000, true, 29},
                 {2024, true, 29}, {2026, false, 28}, {2100, false, 28}, {9996, true, 29}, {0, false, 0},     {10000, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(DateTime::IsLeapYear(c.year), c.leap);
        EXPECT_EQ(DateTime::DaysInMonth(c.year, 2), c.february);
    }
    EXPECT_EQ(DateTime::DaysInMonth(2026, 4), 30);
    EXPECT_EQ(DateTime::DaysInMonth(2026, 12), 31);
    // A month outside 1 to 12 answers 0 days instead of failing.
    EXPECT_EQ(DateTime::DaysInMonth(2026, 0), 0);
    EXPECT_EQ(DateTime::DaysInMonth(2026, 13), 0);
}

TEST(DateTime, BadPartsAreRefusedByTheFactoryAndLoggedByTheConstructor) {
    // Each row has one part out of range, some only because of the month or year around it: day 29
    // is wrong for February 2026 and 1900, day 31 for April.
    struct Case {
        int y, mo, d, h, mi, s, ms;
    } bad[] = {{2026, 2, 29, 0, 0, 0, 0}, {2026, 2, 30, 0, 0, 0, 0},  {1900, 2, 29, 0, 0, 0, 0}, {2026, 4, 31, 0, 0, 0, 0},
               {2026, 0, 1, 0, 0, 0, 0},  {2026, 13, 1, 0, 0, 0, 0},  {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0},
               {2026, 1, 0, 0, 0, 0, 0},  {2026, 1, 1, 24, 0, 0, 0},  {2026, 1, 1, -1, 0, 0, 0}, {2026, 1, 1, 0, 60, 0, 0},
               {2026, 1, 1, 0, 0, 60, 0}, {2026, 1, 1, 0, 0, 0, 1000}};
    for (const Case& c : bad) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s << "."
                                        << c.ms);
        EXPECT_FALSE(DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms).has_value());
        LogCapture capture;
        DateTime dt(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms, DateTimeKind::Utc);
        // The constructor can't refuse, so it falls back to the earliest instant but keeps the
        // kind it was given. Equality ignores the kind, so the kind has its own check.
        EXPECT_EQ(dt, DateTime::MinValue);
        EXPECT_EQ(dt.Kind(), DateTimeKind::Utc);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad parts"));
    }
    EXPECT_FALSE(DateTime::FromTicks(-1).has_value());
    // kMaxTicks itself is the last valid count; the first one refused is one above it.
    EXPECT_FALSE(DateTime::FromTicks(DateTime::kMaxTicks + 1).has_value());
    // Out-of-range ticks never leak into the kind bits.
    EXPECT_EQ(DateTime(-5, DateTimeKind::Local).Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime(-5).Ticks(), 0);
}

TEST(DateTime, PartsDateAndTimeOfDayKeepTheKind) {
    // A millisecond is 10,000 ticks, so the 4567 extra ticks give .1234567 seconds and leave
    // Millisecond() at 123.
    DateTime dt = Make(2026, 12, 27, 8, 30, 15, 123, DateTimeKind::Local).AddTicks(4567);
    EXPECT_EQ(dt.Year(), 2026);
    EXPECT_EQ(dt.Month(), 12);
    EXPECT_EQ(dt.Day(), 27);
    EXPECT_EQ(dt.Hour(), 8);
    EXPECT_EQ(dt.Minute(), 30);
    EXPECT_EQ(dt.Second(), 15);
    EXPECT_EQ(dt.Millisecond(), 123);
    EXPECT_EQ(dt.DayOfWeek(), engine::DayOfWeek::Sunday);
    // Four days before the end of a 365-day year: 365 - 4 = 361.
    EXPECT_EQ(dt.DayOfYear(), 361);
    EXPECT_EQ(dt.Date(), Make(2026, 12, 27));
    EXPECT_EQ(dt.Date().Kind(), DateTimeKind::Local);
    EXPECT_EQ(dt.TimeOfDay(), TimeSpan(0, 8, 30, 15, 123) + TimeSpan(4567));
    EXPECT_EQ(dt.Kind(), DateTimeKind::Local);
    // Equality and order ignore the kind, as .NET's do; the raw value does not.
    DateTime utc = DateTime::SpecifyKind(dt, DateTimeKind::Utc);
    EXPECT_EQ(utc, dt);
    EXPECT_NE(utc.ToBinaryRaw(), dt.ToBinaryRaw());
    EXPECT_LT(dt, dt.AddTicks(1));
}

TEST(DateTime, AddMonthsAndYearsClampToTheMonthsEnd) {
    // The day of the month is kept where the target month has it and otherwise becomes that
    // month's last day, so January 31 plus one month is February 28, or 29 in 2024. Negative
    // counts borrow from the year: January 2026 minus 13 months is December 2024. The time of day
    // is carried along.
    struct Case {
        DateTime from;
        int months;
        DateTime expected;
    } cases[] = {
        {Make(2026, 1, 31, 8, 30), 1, Make(2026, 2, 28, 8, 30)},
        {Make(2024, 1, 31), 1, Make(2024, 2, 29)},
        {Make(2026, 3, 31), -1, Make(2026, 2, 28)},
        {Make(2026, 5, 31), 1, Make(2026, 6, 30)},
        {Make(2026, 12, 27), 1, Make(2027, 1, 27)},
        {Make(2026, 1, 15), -1, Make(2025, 12, 15)},
        {Make(2026, 1, 15), -13, Make(2024, 12, 15)},
        {Make(2026, 1, 15), -12, Make(2025, 1, 15)},
        {Make(2024, 2, 29), 12, Make(2025, 2, 28)},
        {Make(2024, 2, 29), 48, Make(2028, 2, 29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.Format("yyyy-MM-dd") + " + " + std::to_string(c.months));
        EXPECT_EQ(c.from.AddMonths(c.months), c.expected);
    }
    EXPECT_EQ(Make(2024, 2, 29).AddYears(1), Make(2025, 2, 28));
    EXPECT_EQ(Make(2024, 2, 29).AddYears(-4), Make(2020, 2, 29));
    // The checked forms return nothing when the result leaves years 1 to 9999. The smallest int is
    // included because negating it, or adding to it carelessly, would overflow.
    EXPECT_FALSE(Make(9999, 12, 1).TryAddMonths(1).has_value());
    EXPECT_FALSE(Make(1, 1, 1).TryAddMonths(-1).has_value());
    EXPECT_FALSE(Make(2026, 1, 1).TryAddYears(10001).has_value());
    EXPECT_FALSE(Make(2026, 1, 1).TryAddMonths(std::numeric_limits<int>::min()).has_value());
}

TEST(DateTime, FractionalAmountsRoundToTheMillisecond) {
    DateTime base = Make(2026, 12, 27, 0, 0, 0, 0, DateTimeKind::Utc);
    // Fractional amounts are rounded to whole milliseconds, halves away from zero: 0.0004 s is 0.4
    // ms and adds nothing, 0.0005 s adds 1 ms, and -0.0005 s takes 1 ms off. A third of a day
    // becomes 28,800,000 ms, exactly 8 hours. AddTicks is not rounded, so a single tick survives.
    struct Case {
        DateTime got;
        DateTime expected;
    } cases[] = {
        {base.AddHours(1.5), Make(2026, 12, 27, 1, 30)},
        {base.AddMinutes(-0.5), Make(2026, 12, 26, 23, 59, 30)},
        {base.AddSeconds(0.0004), base},
        {base.AddSeconds(0.0005), Make(2026, 12, 27, 0, 0, 0, 1)},
        {base.AddSeconds(-0.0005), Make(2026, 12, 26, 23, 59, 59, 999)},
        {base.AddDays(1.0 / 3), Make(2026, 12, 27, 8)},
        {base.AddDays(-7.75), Make(2026, 12, 19, 6)},
        {base.AddMilliseconds(0.4999), base},
        {base.AddTicks(1), DateTime(base.Ticks() + 1)},
        {base + TimeSpan::FromMinutes(90), Make(2026, 12, 27, 1, 30)},
        {base - TimeSpan(1, 0, 0, 0), Make(2026, 12, 26)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // The "o" text shows each tick and the kind, where == would pass over a wrong kind. Make
        // leaves its values Unspecified, so they are marked Utc to match the base.
        EXPECT_EQ(cases[i].got.Format("o"), DateTime::SpecifyKind(cases[i].expected, DateTimeKind::Utc).Format("o"));
        EXPECT_EQ(cases[i].got.Kind(), DateTimeKind::Utc);
    }
}

TEST(DateTime, OutOfRangeArithmeticFailsCheckedAndClampsPlain) {
    // Marked Local so that the clamped results below can show that the kind survives clamping.
    DateTime last = DateTime::SpecifyKind(DateTime::MaxValue, DateTimeKind::Local);
    EXPECT_FALSE(last.TryAddTicks(1).has_value());
    EXPECT_FALSE(last.TryAddDays(1).has_value());
    EXPECT_FALSE(DateTime::MinValue.TryAddSeconds(-1).has_value());
    // NaN and infinity have no tick count, and the extreme integers would overflow if they were
    // simply added before the range check; each must come back empty.
    EXPECT_FALSE(DateTime::MinValue.TryAddDays(std::numeric_limits<double>::quiet_NaN()).has_value());
    EXPECT_FALSE(DateTime::MinValue.TryAddDays(std::numeric_limits<double>::infinity()).has_value());
    EXPECT_FALSE(DateTime::MinValue.TryAddTicks(std::numeric_limits<std::int64_t>::min()).has_value());
    EXPECT_FALSE(last.TryAddTicks(std::numeric_limits<std::int64_t>::max()).has_value());

    LogCapture capture;
    EXPECT_EQ(last.AddDays(1), DateTime::MaxValue);
    EXPECT_EQ(last.AddDays(1).Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::MinValue.AddHours(-1), DateTime::MinValue);
    EXPECT_EQ(DateTime::MinValue.AddTicks(std::numeric_limits<std::int64_t>::min()), DateTime::MinValue);
    // Subtracting the most negative span moves forward in time, but that span has no positive
    // counterpart in 64 bits. The result must still clamp at the late end.
    EXPECT_EQ(DateTime::MinValue - TimeSpan::MinValue, DateTime::MaxValue);
    EXPECT_EQ(last + TimeSpan::MaxValue, DateTime::MaxValue);
    EXPECT_EQ(Make(2026, 1, 1).AddDays(1e300), DateTime::MaxValue);
    // NaN has no direction to clamp in, so the value stays as it was, whereas 1e300 goes to the
    // late end.
    EXPECT_EQ(Make(2026, 1, 1).AddDays(std::numeric_limits<double>::quiet_NaN()), Make(2026, 1, 1));
    EXPECT_EQ(Make(9999, 12, 31).AddMonths(1), DateTime::MaxValue);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "AddDays"));
}

TEST(TimeSpan, WholePartsTruncateAndTotalsAreFractional) {
    // From the 25th at 06:00 to the 27th at 08:30:15.250 is 2 days, 2 hours, 30 minutes and 15.25
    // seconds. As totals that is 50.5 hours plus 15.25 seconds, or 181800 + 15.25 = 181815.25
    // seconds.
    TimeSpan span = Make(2026, 12, 27, 8, 30, 15, 250) - Make(2026, 12, 25, 6, 0);
    EXPECT_EQ(span.Days(), 2);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 30);
    EXPECT_EQ(span.Seconds(), 15);
    EXPECT_EQ(span.Milliseconds(), 250);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 50.5 + 15.25 / 3600);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), 3030 + 15.25 / 60);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 181815.25);
    EXPECT_DOUBLE_EQ(span.TotalMilliseconds(), 181815250.0);
    EXPECT_DOUBLE_EQ(span.TotalDays(), span.TotalHours() / 24);
    EXPECT_EQ(span.ToString(), "2.02:30:15.2500000");

    // Each part of a negative span carries the sign, as truncation toward zero gives, while the
    // text has a single minus in front.
    TimeSpan back = -span;
    EXPECT_EQ(back.Days(), -2);
    EXPECT_EQ(back.Hours(), -2);
    EXPECT_EQ(back.Minutes(), -30);
    EXPECT_EQ(back.Milliseconds(), -250);
    EXPECT_EQ(back.Duration(), span);
    EXPECT_EQ(back.ToString(), "-2.02:30:15.2500000");
    // Ninety minutes carry over into hours, and the text leaves out days and fraction when they
    // are zero.
    EXPECT_EQ(TimeSpan(0, 90, 0).ToString(), "01:30:00");
    // 1.00001 minutes is 60000.6 ms, which rounds to 60001.
    EXPECT_EQ(TimeSpan::FromMinutes(1.00001).Ticks(), 60001 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromDays(-0.5), -TimeSpan(12, 0, 0));
}

TEST(TimeSpan, OverflowClampsInsteadOfWrapping) {
    EXPECT_EQ(TimeSpan::MaxValue + TimeSpan(1), TimeSpan::MaxValue);
    EXPECT_EQ(TimeSpan::MinValue - TimeSpan(1), TimeSpan::MinValue);
    // The 64-bit range reaches one further below zero than above it, so the negated minimum
    // doesn't fit and becomes the maximum. Duration meets the same case.
    EXPECT_EQ(-TimeSpan::MinValue, TimeSpan::MaxValue);
    EXPECT_EQ(TimeSpan::MinValue.Duration(), TimeSpan::MaxValue);
    EXPECT_FALSE(TimeSpan::MaxValue.TryAdd(TimeSpan(1)).has_value());
    EXPECT_FALSE(TimeSpan::MinValue.TrySubtract(TimeSpan(1)).has_value());
    // The largest int as a number of days is about 1.9e21 ticks, past the 9.2e18 that 64 bits
    // hold, so building the span from parts has to clamp too.
    EXPECT_EQ(TimeSpan(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0, 0, 0), TimeSpan::MaxValue);
    EXPECT_EQ(TimeSpan::FromDays(1e300), TimeSpan::MaxValue);
    // NaN becomes a zero span, in line with AddDays above, which then moves nothing.
    EXPECT_EQ(TimeSpan::FromDays(std::numeric_limits<double>::quiet_NaN()), TimeSpan::Zero);
    // The whole calendar fits in a span, so subtracting two dates needs no clamping.
    EXPECT_EQ((DateTime::MaxValue - DateTime::MinValue).Ticks(), DateTime::kMaxTicks);
}

// One row serves both directions, so the value must hold nothing that the pattern leaves out;
// seconds under "HH:mm" would be lost on the way back.
struct PatternCase {
    const char* pattern;
    DateTime value;
    const char* text;
};

class DateTimePatterns : public testing::TestWithParam<PatternCase> {};

TEST_P(DateTimePatterns, FormatsAndParsesBack) {
    const PatternCase& c = GetParam();
    EXPECT_EQ(c.value.Format(c.pattern), c.text);
    auto back = DateTime::ParseExact(c.text, c.pattern);
    ASSERT_TRUE(back.has_value());
    // Compared as "o" text so that the fraction and the kind must return as well, such as Utc from
    // the trailing Z.
    EXPECT_EQ(back->Format("o"), c.value.Format("o"));
}

// The hh rows cover both ends of the 12-hour clock: 00:30 prints as 12:30 AM and 12:30 as 12:30
// PM. Single letters print without padding, yy reads 29 as 2029, and quoted or backslashed
// characters stand for themselves. "s" and "o" alone name whole standard formats.
INSTANTIATE_TEST_SUITE_P(
    Game, DateTimePatterns,
    testing::Values(PatternCase{"yyyy-MM-dd", Make(2026, 2, 3), "2026-02-03"},
                    PatternCase{"yyyy-MM-dd HH:mm", Make(2026, 12, 27, 8, 5), "2026-12-27 08:05"},
                    PatternCase{"yyyy-MM-dd HH:mm:ss", Make(2026, 12, 27, 23, 59, 59), "2026-12-27 23:59:59"},
                    PatternCase{"yyyy-MM-dd hh:mm tt", Make(2026, 12, 27, 0, 30), "2026-12-27 12:30 AM"},
                    PatternCase{"yyyy-MM-dd hh:mm tt", Make(2026, 12, 27, 12, 30), "2026-12-27 12:30 PM"},
                    PatternCase{"yyyy-MM-dd hh:mm tt", Make(2026, 12, 27, 20, 30), "2026-12-27 08:30 PM"},
                    PatternCase{"yyyy-MM-dd h:m:s t", Make(2026, 12, 27, 9, 5, 7), "2026-12-27 9:5:7 A"},
                    PatternCase{"d/M/yy", Make(2029, 1, 2), "2/1/29"},
                    PatternCase{"dddd, dd MMMM yyyy", Make(2026, 12, 27), "Sunday, 27 December 2026"},
                    PatternCase{"yyyy-MM-dd HH:mm:ss.fff", Make(2026, 12, 27, 8, 30, 15, 7), "2026-12-27 08:30:15.007"},
                    PatternCase{"'day' d 'of' MMM yyyy", Make(1, 1, 1), "day 1 of Jan 0001"},
                    PatternCase{"yyyy\\-MM\\-dd", Make(9999, 12, 31), "9999-12-31"},
                    PatternCase{"s", Make(2026, 12, 27, 8, 30), "2026-12-27T08:30:00"},
                    PatternCase{"o", Make(2026, 12, 27, 8, 30, 0, 0, DateTimeKind::Utc), "2026-12-27T08:30:00.0000000Z"}));

// Patterns without a date read the clock's.
class DateTimeOnTheClock : public gametest::GameFixture {
  protected:
    // The afternoon time is deliberate in effect: 15:40 must not show up in the results below,
    // which take only the date from the clock.
    DateTimeOnTheClock() : GameFixture({.clock = Make(2026, 12, 27, 15, 40)}) {}
};

TEST_F(DateTimeOnTheClock, TimeOnlyPatternsTakeTodaysDate) {
    // hh drops the half of the day, so 20:30 and 08:30 print alike and the text reads back as
    // morning.
    EXPECT_EQ(Make(2026, 12, 27, 20, 30).Format("hh:mm"), "08:30");
    auto t = DateTime::ParseExact("08:30", "hh:mm");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(*t, Make(2026, 12, 27, 8, 30));
    // A 12-hour clock without AM/PM reads as AM.
    EXPECT_EQ(DateTime::ParseExact("12:30", "hh:mm"), Make(2026, 12, 27, 0, 30));
    // The clock's date is used only when the pattern has no date part at all. With a year alone,
    // month and day become 1 rather than the clock's December 27.
    EXPECT_EQ(DateTime::ParseExact("2026", "yyyy"), Make(2026, 1, 1));
}

TEST(DateTime, ParseExactRefusesBadText) {
    // The text must match to its last character, so stray spaces, other separators and missing
    // parts are refused. Doubled letters need two digits, hh stops at 12, and AM can't go with
    // hour 13. A weekday must agree with its date: December 27, 2026 is a Sunday. Some rows fail
    // through the pattern itself: an unclosed quote, an empty pattern, or more than seven digits
    // of fraction.
    struct Case {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"yyyy-MM-dd", ""},
        {"yyyy-MM-dd", "2026-02-30"},
        {"yyyy-MM-dd", "2026-13-01"},
        {"yyyy-MM-dd", "2026-2-3"},
        {"yyyy-MM-dd", "26-02-03"},
        {"yyyy-MM-dd", "2026-02-03 "},
        {"yyyy-MM-dd", " 2026-02-03"},
        {"yyyy-MM-dd", "2026/02/03"},
        {"yyyy-MM-dd", "20260203"},
        {"yyyy-MM-dd", "2026-02-0x"},
        {"yyyy-MM-dd HH:mm", "2026-12-27 24:00"},
        {"yyyy-MM-dd HH:mm", "2026-12-27 23:60"},
        {"yyyy-MM-dd HH:mm", "2026-12-27"},
        {"yyyy-MM-dd HH:mm:ss", "2026-12-27 08:30:61"},
        {"yyyy-MM-dd HH:mm:ss", "2026-12-27 08:30"},
        {"yyyy-MM-dd hh:mm tt", "2026-12-27 13:30 PM"},
        {"yyyy-MM-dd hh:mm tt", "2026-12-27 08:30 XM"},
        {"yyyy-MM-dd hh:mm tt", "2026-12-27 08:30"},
        {"yyyy-MM-dd HH:mm tt", "2026-12-27 13:30 AM"},
        {"hh:mm", "8:30"},
        {"hh:mm", "08:3"},
        {"yyyy-MM-dd'T'HH:mm", "2026-12-27 08:30"},
        {"yyyy-MM-dd 'unterminated", "2026-12-27 unterminated"},
        {"", ""},
        {"dddd yyyy-MM-dd", "Monday 2026-12-27"},
        {"yyyyyyyyyyyyyyyyyyyy", "99999999999999999999"}, // a number far past int
        {"yyyy-MM-dd HH:mm:ss.fffffffff", "2026-12-27 08:30:15.123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("pattern '") + c.pattern + "' text '" + c.text + "'");
        EXPECT_FALSE(DateTime::ParseExact(c.text, c.pattern).has_value());
    }
}

TEST(DateTime, Iso8601PrintsAndParses) {
    // The 999 ms are cut off, not rounded up to 08:30:01.
    EXPECT_EQ(Make(2026, 12, 27, 8, 30, 0, 999).ToIso8601(), "2026-12-27T08:30:00");
    // An offset is subtracted to give UTC: 08:30 at +01:00 is 07:30, and at -05:30 it is 14:00. A
    // fraction may have one to seven digits, so a bare point and eight digits are refused. The
    // first of January of year 1 at +01:00 would fall an hour before the earliest instant. The
    // kind in rows without a value is not looked at.
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
        DateTimeKind kind;
    } cases[] = {
        {"2026-12-27T08:30:00", Make(2026, 12, 27, 8, 30), DateTimeKind::Unspecified},
        {"2026-12-27T08:30", Make(2026, 12, 27, 8, 30), DateTimeKind::Unspecified},
        {"2026-12-27", Make(2026, 12, 27), DateTimeKind::Unspecified},
        {"2026-12-27T08:30:00Z", Make(2026, 12, 27, 8, 30), DateTimeKind::Utc},
        {"2026-12-27T08:30:00.1234567", Make(2026, 12, 27, 8, 30).AddTicks(1234567), DateTimeKind::Unspecified},
        {"2026-12-27T08:30:00.5Z", Make(2026, 12, 27, 8, 30, 0, 500), DateTimeKind::Utc},
        {"2026-12-27T08:30:00+01:00", Make(2026, 12, 27, 7, 30), DateTimeKind::Utc},
        {"2026-12-27T08:30:00-05:30", Make(2026, 12, 27, 14, 0), DateTimeKind::Utc},
        {"2026-12-27T08:30:00.", std::nullopt, DateTimeKind::Unspecified},
        {"2026-12-27T08:30:00.12345678", std::nullopt, DateTimeKind::Unspecified},
        {"2026-12-27 08:30:00", std::nullopt, DateTimeKind::Unspecified},
        {"2026-12-27T24:00:00", std::nullopt, DateTimeKind::Unspecified},
        {"2026-12-27T08:30:00+15:00", std::nullopt, DateTimeKind::Unspecified},
        {"0001-01-01T00:00:00+01:00", std::nullopt, DateTimeKind::Unspecified},
        {"", std::nullopt, DateTimeKind::Unspecified},
        {"Z", std::nullopt, DateTimeKind::Unspecified},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto got = DateTime::ParseIso8601(c.text);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        // Ticks and kind are checked apart, because == on the dates would let a wrong kind
        // through.
        EXPECT_EQ(got->Ticks(), c.expected->Ticks());
        EXPECT_EQ(got->Kind(), c.kind);
    }
}

TEST(DateTime, Rfc1123RoundTripsAndRefusesBadHeaders) {
    DateTime utc = Make(2026, 12, 27, 8, 30, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToRfc1123(), "Sun, 27 Dec 2026 08:30:00 GMT");
    auto back = DateTime::ParseRfc1123("Sun, 27 Dec 2026 08:30:00 GMT");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, utc);
    EXPECT_EQ(back->Kind(), DateTimeKind::Utc);
    // Steps of 7 hours over eight days cross each weekday, the leap day and the change of month.
    // The values hold whole seconds, all that the header format can carry. They are Unspecified
    // and come back Utc, which == ignores.
    for (DateTime d = Make(2024, 2, 26, 23, 59, 59); d < Make(2024, 3, 5); d = d.AddHours(7)) {
        SCOPED_TRACE(d.ToRfc1123());
        EXPECT_EQ(DateTime::ParseRfc1123(d.ToRfc1123()), d);
    }
    // The format is fixed in width and wording: two-digit day, comma after the weekday, English
    // month names, GMT at the end and nothing after it. November 31 and hour 25 have the right
    // shape but name no real time.
    const char* bad[] = {
        "",
        "Sun, 27 Dec 2026 08:30:00",
        "Mon, 27 Dec 2026 08:30:00 GMT", // wrong weekday
        "Sun, 27 Dec 2026 08:30:00 PST",
        "Sun, 27 Dex 2026 08:30:00 GMT",
        "Sun, 7 Dec 2026 08:30:00 GMT",
        "Sun 27 Dec 2026 08:30:00 GMT",
        "Sun, 31 Nov 2026 08:30:00 GMT",
        "Sun, 27 Dec 2026 25:30:00 GMT",
        "Sunday, 27-Dec-26 08:30:00 GMT", // the obsolete RFC 850 form
        "Sun Dec 27 08:30:00 2026",       // asctime
        "Sun, 27 Dec 2026 08:30:00 GMT junk",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DateTime::ParseRfc1123(text).has_value());
    }
}

TEST(DateTime, OADateEdgeCases) {
    // An OA value counts days from 1899-12-30, and its fraction is the time of day, counted
    // forward even when the value is negative. So -1.25 is day -1 at a quarter past midnight's
    // start, 1899-12-29 06:00, and not 18:00 two days before the base.
    struct Case {
        DateTime value;
        double oa;
    } cases[] = {
        {Make(1, 1, 1), 0.0},
        {Make(1, 1, 1, 12), 0.5}, // a bare time of day sits on 1899-12-30
        {Make(100, 1, 1), -657434.0},
        {Make(1899, 12, 29), -1.0},
        {Make(1899, 12, 29, 6), -1.25},
        {Make(1899, 12, 30), 0.0},
        {Make(1899, 12, 30, 18), 0.75},
        {Make(1899, 12, 31), 1.0},
        {Make(1900, 1, 1), 2.0},
        {Make(1900, 3, 1), 61.0},
        {Make(2026, 12, 27, 12), 46383.5},
        {Make(9999, 12, 31), 2958465.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.Format("o"));
        EXPECT_EQ(c.value.ToOADate(), c.oa);
        // The year 1 rows go one way only: a bare time gives 0.0 or 0.5, which reads back as a
        // time on 1899-12-30.
        if (c.value.Ticks() >= TimeSpan::TicksPerDay) {
            EXPECT_EQ(DateTime::FromOADate(c.oa), c.value);
        }
    }
    // Truncated to the millisecond on the way out, toward 1899-12-30 on both sides of it.
    EXPECT_EQ(Make(2026, 12, 27, 8, 30, 15, 123).AddTicks(9999).ToOADate(), Make(2026, 12, 27, 8, 30, 15, 123).ToOADate());
    // Before the base date, cutting toward it means moving later: 0.9999 ms after 06:00 becomes 1
    // ms after, and 0.9999 ms before 06:00 becomes 06:00 itself.
    EXPECT_EQ(Make(1899, 12, 29, 6).AddTicks(9999).ToOADate(), Make(1899, 12, 29, 6, 0, 0, 1).ToOADate());
    EXPECT_EQ(Make(1899, 12, 29, 6).AddTicks(-9999).ToOADate(), -1.25);
    // Reading back rounds to the millisecond.
    EXPECT_EQ(DateTime::FromOADate(46383.5 + 0.4 / 86400000), Make(2026, 12, 27, 12));
    // A day has 86,400,000 ms, so the added terms are 0.4 and 0.6 ms; the first rounds away and
    // the second becomes a full millisecond.
    EXPECT_EQ(DateTime::FromOADate(46383.5 + 0.6 / 86400000), Make(2026, 12, 27, 12, 0, 0, 1));
    // The whole part is 0 and the fraction still counts forward, so -0.5 and 0.5 are the same
    // noon.
    EXPECT_EQ(DateTime::FromOADate(-0.5), Make(1899, 12, 30, 12));
    EXPECT_EQ(DateTime::FromOADate(-1.25).Kind(), DateTimeKind::Unspecified);

    // Only the first day of year 1 passes as a bare time. From its second day to the end of year
    // 99 there is no OA value, and the checked call returns nothing.
    EXPECT_FALSE(Make(1, 1, 2).TryToOADate().has_value());
    EXPECT_FALSE(Make(99, 12, 31, 23, 59, 59, 999).TryToOADate().has_value());
    // The two finite bounds sit one day outside the range in the table above, -657434 for
    // 0100-01-01 and 2958465 for 9999-12-31.
    const double refused[] = {-657435.0,
                              2958466.0,
                              1e18,
                              -1e18,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (double d : refused) {
        SCOPED_TRACE(d);
        EXPECT_FALSE(DateTime::TryFromOADate(d).has_value());
        // A new capture for each value, so that the count of one warning belongs to this call
        // alone.
        LogCapture capture;
        EXPECT_EQ(DateTime::FromOADate(d), DateTime::MinValue);
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    }
    LogCapture capture;
    // The plain call clamps to the lowest OA value, that of 0100-01-01, and warns.
    EXPECT_EQ(Make(50, 6, 1).ToOADate(), -657434.0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "OLE Automation"));
}

TEST(DateTime, DoubleOADatesKeepTheMillisecond) {
    // The step rounds to 987654321 ms, about 11.4 days, so each date is a whole millisecond and
    // has to return exactly. Starting in 1850 takes the walk through negative values, where the
    // fraction runs the other way.
    for (DateTime d = Make(1850, 1, 1, 0, 0, 0, 1); d < Make(2100, 1, 1); d = d.AddMilliseconds(987654321.123)) {
        SCOPED_TRACE(d.Format("o"));
        EXPECT_EQ(DateTime::FromOADate(d.ToOADate()), d);
    }
}

TEST(DateTime, FloatMirrorsComeBackWithinTheirResolution) {
    // Between 1989-09-17 and 2079-06-05 a float OA value steps by 1/256 day; nearest rounding
    // keeps the error within half a step (plus the millisecond of the read-back).
    EXPECT_EQ(Make(1989, 9, 17).ToOADate(), 32768.0);
    EXPECT_EQ(Make(2079, 6, 5).ToOADate(), 65536.0);
    // A float has 24 significant bits, so between 2^15 and 2^16 neighbours lie 2^-8 day apart.
    // Half of that is 1/512 day, or 168.75 seconds, and one more millisecond allows for rounding
    // on the read-back.
    const TimeSpan halfStep = TimeSpan(TimeSpan::TicksPerDay / 512) + TimeSpan(TimeSpan::TicksPerMillisecond);
    // The odd step of about 86 days varies the time of day, so the values fall at different
    // distances from the nearest float.
    for (DateTime d = Make(1989, 9, 17); d < Make(2079, 6, 5); d = d.AddMinutes(123457.77)) {
        SCOPED_TRACE(d.Format("o"));
        DateTime back = DateTime::FromOADateFloat(d.ToOADateFloat());
        EXPECT_LE((back - d).Duration(), halfStep);
    }
    DateTime now = Make(2026, 12, 27, 8, 30, 15, 123);
    // A looser bound than in the loop: one whole step, 5 minutes 37.5 seconds.
    EXPECT_LT((DateTime::FromOADateFloat(now.ToOADateFloat()) - now).Duration().TotalDays(), 1.0 / 256);
    EXPECT_EQ(DateTime::FromOADateFloat(0.0f), Make(1899, 12, 30));
    // The largest float is finite but far outside the OA range, so the range check must refuse it.
    EXPECT_FALSE(DateTime::TryFromOADateFloat(std::numeric_limits<float>::max()).has_value());
}

} // namespace
