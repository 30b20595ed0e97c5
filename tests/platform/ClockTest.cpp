/*
 * Checks the game clock in its two modes, manual time that stands still until advanced and system
 * time plus an offset, and the conversion between UTC and local time. The clock's mode, offset and
 * zone are static state shared by all callers, so the tests set the zone before they build
 * expectations from local times. Daylight-saving behaviour runs through one parameterized test,
 * once with a rule string and once with a named zone. Resetting must bring back system time, a
 * zero offset and an empty zone name.
 */
#include "platform/Clock.h"

#include "platform/Log.h"
#include "support/GameFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using engine::Clock;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

// Builds a local time from its parts; value() throws on an impossible date, so a typing slip in a
// test fails loudly.
DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime::FromParts(y, mo, d, h, mi, s, 0, DateTimeKind::Local).value();
}

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime::FromParts(y, mo, d, h, mi, s, 0, DateTimeKind::Utc).value();
}

// Named zones depend on files of the host system, so tests that use them ask here first and skip
// when the file is absent.
bool HaveZoneFile(const char* name) {
    struct stat st {};
    return stat((std::string("/usr/share/zoneinfo/") + name).c_str(), &st) == 0;
}

class ClockTest : public gametest::GameFixture {};

TEST_F(ClockTest, ManualClockMovesOnlyWhenTold) {
    // With a zero offset local and UTC readings have the same digits, which lets both be checked
    // against the same numbers.
    ASSERT_TRUE(Clock::SetTimeZone("UTC0"));
    Clock::SetManual(Local(2026, 12, 27, 8, 30));
    EXPECT_TRUE(Clock::IsManual());
    DateTime now = Clock::Now();
    EXPECT_EQ(now, Local(2026, 12, 27, 8, 30));
    // The kind is checked separately from the time, so a clock returning the right digits with the
    // wrong kind would still fail.
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
    EXPECT_EQ(Clock::Now(), now);
    Clock::Advance(TimeSpan::FromMinutes(90));
    EXPECT_EQ(Clock::Now(), Local(2026, 12, 27, 10, 0));
    EXPECT_EQ(Clock::UtcNow(), Utc(2026, 12, 27, 10, 0));
    EXPECT_EQ(Clock::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(Clock::Today(), Local(2026, 12, 27));
    // A negative step moves the manual clock back, here by two days from the 27th to the 25th.
    Clock::Advance(-TimeSpan(2, 0, 0, 0));
    EXPECT_EQ(Clock::Now(), Local(2026, 12, 25, 10, 0));
    // Far past the calendar's end the clock stops at its limits instead of wrapping.
    Clock::Advance(TimeSpan::MaxValue);
    EXPECT_EQ(Clock::UtcNow(), DateTime::MaxValue);
    Clock::Advance(TimeSpan::MinValue);
    EXPECT_EQ(Clock::UtcNow(), DateTime::MinValue);
}

TEST_F(ClockTest, SystemClockFollowsRealTimePlusTheOffset) {
    // Reads the system clock independently of Clock. A tick is 100 nanoseconds, hence the
    // division, and the epoch constant shifts the count to the calendar's own start.
    auto real = [] {
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
        return DateTime(DateTime::kUnixEpochTicks + ns.count() / 100, DateTimeKind::Utc);
    };
    EXPECT_FALSE(Clock::IsManual());
    // Duration() drops the sign, so drift in either direction counts; two seconds allow for the
    // time between the two readings.
    EXPECT_LT((Clock::UtcNow() - real()).Duration(), TimeSpan(0, 0, 2));
    Clock::UseSystem(TimeSpan(3, 0, 0, 0));
    EXPECT_LT((Clock::UtcNow() - real() - TimeSpan(3, 0, 0, 0)).Duration(), TimeSpan(0, 0, 2));
    // In system mode Advance adds to the offset: three days plus one hour.
    Clock::Advance(TimeSpan(1, 0, 0));
    EXPECT_EQ(Clock::SystemOffset(), TimeSpan(3, 1, 0, 0, 0));
    EXPECT_LT((Clock::Now() - Clock::UtcNow().ToLocalTime()).Duration(), TimeSpan(0, 0, 2));
    Clock::ResetForTests();
    EXPECT_EQ(Clock::SystemOffset(), TimeSpan::Zero);
    EXPECT_FALSE(Clock::IsManual());
}

// The same daylight-saving rules, given as a POSIX rule (needs no zone files) and by name.
class ClockBerlinTest : public ClockTest, public testing::WithParamInterface<const char*> {};

TEST_P(ClockBerlinTest, DaylightSavingChangesShiftTheLocalClock) {
    std::string zone = GetParam();
    // Of the two parameters the rule string alone has commas, and it needs no zone file, so the
    // file check applies just to the name.
    bool posixRule = zone.find(',') != std::string::npos;
    if (!posixRule && !HaveZoneFile(zone.c_str())) GTEST_SKIP() << "no tzdata for " << zone;
    ASSERT_TRUE(Clock::SetTimeZone(zone));
    EXPECT_EQ(Clock::TimeZone(), zone);

    // Spring: 02:00 local (01:00 UTC) on 2026-03-29 jumps to 03:00.
    EXPECT_EQ(Clock::UtcToLocal(Utc(2026, 3, 29, 0, 59, 59)), Local(2026, 3, 29, 1, 59, 59));
    EXPECT_EQ(Clock::UtcToLocal(Utc(2026, 3, 29, 1, 0)), Local(2026, 3, 29, 3, 0));
    EXPECT_EQ(Clock::UtcOffset(Utc(2026, 1, 15)), TimeSpan(1, 0, 0));
    EXPECT_EQ(Clock::UtcOffset(Utc(2026, 7, 15)), TimeSpan(2, 0, 0));
    // Advance counts elapsed time, not wall time. 01:30 local is 00:30 UTC; one hour later it is
    // 01:30 UTC, which reads 03:30 because the hour from 02:00 was skipped.
    Clock::SetManual(Local(2026, 3, 29, 1, 30));
    Clock::Advance(TimeSpan(1, 0, 0));
    EXPECT_EQ(Clock::Now(), Local(2026, 3, 29, 3, 30));
    EXPECT_EQ(Clock::UtcNow(), Utc(2026, 3, 29, 1, 30));
    // A wall time in the gap reads with the winter offset.
    EXPECT_EQ(Clock::LocalToUtc(Local(2026, 3, 29, 2, 30)), Utc(2026, 3, 29, 1, 30));

    // Autumn: 03:00 local (01:00 UTC) on 2026-10-25 goes back to 02:00; the hour repeats.
    EXPECT_EQ(Clock::UtcToLocal(Utc(2026, 10, 25, 0, 30)), Local(2026, 10, 25, 2, 30));
    // Two instants an hour apart share this wall time, so turning it back into UTC has to choose
    // one; the next check fixes the later.
    EXPECT_EQ(Clock::UtcToLocal(Utc(2026, 10, 25, 1, 30)), Local(2026, 10, 25, 2, 30));
    EXPECT_EQ(Clock::LocalToUtc(Local(2026, 10, 25, 2, 30)), Utc(2026, 10, 25, 1, 30)); // standard time
    // 01:30 summer time is 23:30 UTC on the 24th. Two hours later it is 01:30 UTC, the second
    // 02:30 of the night.
    Clock::SetManual(Local(2026, 10, 25, 1, 30));
    Clock::Advance(TimeSpan(2, 0, 0));
    EXPECT_EQ(Clock::Now(), Local(2026, 10, 25, 2, 30));

    // DateTime's own conversions go through the same zone; Unspecified follows .NET's reading.
    DateTime summer = DateTime::FromParts(2026, 7, 1, 12, 0, 0).value();
    // The value has no kind. ToLocalTime takes it as UTC and adds two hours, while ToUniversalTime
    // below takes it as local and subtracts two.
    EXPECT_EQ(summer.ToLocalTime(), Local(2026, 7, 1, 14, 0));
    EXPECT_EQ(summer.ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(summer.ToUniversalTime(), Utc(2026, 7, 1, 10, 0));
    EXPECT_EQ(summer.ToUniversalTime().Kind(), DateTimeKind::Utc);
    // Converting to the kind a value already has must change nothing, so the raw binary forms are
    // compared.
    EXPECT_EQ(Local(2026, 7, 1, 14).ToLocalTime().ToBinaryRaw(), Local(2026, 7, 1, 14).ToBinaryRaw());
    EXPECT_EQ(Utc(2026, 7, 1).ToUniversalTime().ToBinaryRaw(), Utc(2026, 7, 1).ToBinaryRaw());
    EXPECT_EQ(Local(2026, 12, 27, 8, 30).Format("o"), "2026-12-27T08:30:00.0000000+01:00");
    // Conversions clamp at the ends of the calendar.
    EXPECT_EQ(DateTime::MaxValue.ToLocalTime(), DateTime::MaxValue);
    EXPECT_EQ(DateTime::MinValue.ToUniversalTime(), DateTime::MinValue);
}

// POSIX offsets count westward, so CET-1 is one hour ahead of UTC.
INSTANTIATE_TEST_SUITE_P(Zones, ClockBerlinTest, testing::Values("CET-1CEST,M3.5.0,M10.5.0/3", "Europe/Berlin"));

TEST_F(ClockTest, ChangingTheZoneKeepsTheInstantAndResetRestoresIt) {
    ASSERT_TRUE(Clock::SetTimeZone("UTC0"));
    Clock::SetManual(Utc(2026, 12, 27, 8, 30));
    EXPECT_EQ(Clock::Now(), Local(2026, 12, 27, 8, 30));
    ASSERT_TRUE(Clock::SetTimeZone("JST-9"));
    // JST-9 is nine hours ahead, so 08:30 UTC reads 17:30 while the instant itself stays put.
    EXPECT_EQ(Clock::Now(), Local(2026, 12, 27, 17, 30));
    EXPECT_EQ(Clock::UtcNow(), Utc(2026, 12, 27, 8, 30));

    engine::LogCapture capture;
    // An unknown zone is refused with a warning, and the zone set before remains in force.
    EXPECT_FALSE(Clock::SetTimeZone("Nowhere/Atlantis"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Nowhere/Atlantis"));
    EXPECT_EQ(Clock::TimeZone(), "JST-9");
    EXPECT_EQ(Clock::Now(), Local(2026, 12, 27, 17, 30));
    // A name that climbs out of the zone directory is refused as well.
    EXPECT_FALSE(Clock::SetTimeZone("../../etc/passwd"));

    Clock::ResetForTests();
    EXPECT_EQ(Clock::TimeZone(), "");
    EXPECT_FALSE(Clock::IsManual());
}

} // namespace
