// engine::DateTime against the runtime's own System.DateTime (OaDates.exe under mono): OLE
// Automation dates both ways with their float mirrors, calendar parts, construction from parts,
// month arithmetic, fractional days, exact parsing, custom formats and the HTTP date. Every question
// goes to one mono process, asked once for the whole file.

#include "platform/DateTime.h"
#include "support/Peer.h"
#include "support/TextLines.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using engine::DateTime;

// Compares date and time-span arithmetic with a mono process, using text questions and one answer
// line for each. The tables below feed both the question list and the tests, and a test rebuilds
// its question word for word to look up the answer, so a change to a question's form must be made
// in both places. The answers are fetched once, on first use, and kept for the rest of the run.
// Floating-point values travel as the hex of their bits, so equality is exact.
struct Parts {
    int y, mo, d, h, mi, s, ms;
};

// For valid dates only: a refused one records a test failure and yields 0. EXPECT is used because
// ASSERT cannot return from a function with a result.
std::int64_t TicksOf(const Parts& p) {
    auto d = DateTime::FromParts(p.y, p.mo, p.d, p.h, p.mi, p.s, p.ms);
    EXPECT_TRUE(d.has_value()) << p.y << "-" << p.mo << "-" << p.d;
    return d ? d->Ticks() : 0;
}

// Dates around every OA rule: the zero date, a bare time of day, the 0100 limit, the days either side
// of 1899-12-30, the float mirror's resolution band, and the last representable moments.
const std::vector<Parts> kOaDates = {
    {1, 1, 1, 0, 0, 0, 0},          {1, 1, 1, 12, 0, 0, 0},     {1, 1, 1, 23, 59, 59, 999},      {1, 1, 2, 0, 0, 0, 0},
    {99, 12, 31, 23, 59, 59, 999},  {100, 1, 1, 0, 0, 0, 0},    {100, 1, 1, 0, 0, 0, 1},         {1800, 5, 5, 13, 13, 13, 13},
    {1899, 12, 29, 0, 0, 0, 0},     {1899, 12, 29, 6, 0, 0, 0}, {1899, 12, 29, 23, 59, 59, 999}, {1899, 12, 30, 0, 0, 0, 0},
    {1899, 12, 30, 18, 0, 0, 0},    {1899, 12, 31, 0, 0, 0, 0}, {1900, 1, 1, 0, 0, 0, 0},        {1900, 2, 28, 0, 0, 0, 0},
    {1900, 3, 1, 0, 0, 0, 0},       {1970, 1, 1, 0, 0, 0, 0},   {1989, 9, 17, 0, 0, 0, 0},       {2000, 2, 29, 23, 59, 59, 999},
    {2026, 12, 27, 8, 30, 15, 123}, {2026, 3, 29, 2, 30, 0, 0}, {2026, 7, 1, 23, 1, 2, 3},       {2038, 1, 19, 3, 14, 7, 999},
    {2079, 6, 5, 23, 59, 59, 0},    {2079, 6, 6, 0, 0, 0, 0},   {9999, 12, 31, 23, 59, 59, 999},
};

// Ticks that are not whole milliseconds (OA truncates, both sides of 1899-12-30).
std::vector<std::int64_t> OaTicks() {
    // A tick is 100 ns and a millisecond 10000 ticks, so the offsets of 5000 are half a
    // millisecond and 9999 is one tick short of a whole one.
    std::vector<std::int64_t> t;
    for (const Parts& p : kOaDates)
        t.push_back(TicksOf(p));
    t.push_back(1);
    t.push_back(TicksOf({1899, 12, 29, 6, 0, 0, 0}) + 5000);
    t.push_back(TicksOf({1899, 12, 29, 6, 0, 0, 0}) - 5000);
    t.push_back(TicksOf({2026, 12, 27, 8, 30, 15, 123}) + 9999);
    t.push_back(DateTime::kMaxTicks);
    return t;
}

// The limits are -657435 and 2958466, with values just inside and on them. Below zero the whole
// part counts days back but the fraction still counts forward from midnight: -1.25 is 1899-12-29
// 06:00, and -0.5 and 0.5 are both noon on 1899-12-30.
const std::vector<double> kOaDoubles = {
    -657435.0,
    -657434.999999999,
    -657434.0,
    -1.25,
    -1.0,
    -0.5,
    -0.0000001,
    -1e-9,
    0.0,
    1e-9,
    0.0000000578,
    0.25,
    0.5,
    1.5,
    2.0,
    45000.123456789,
    45000.5,
    46383.354340277,
    2958465.99999999,
    2958465.999999999,
    2958466.0,
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
};

// A fixed pseudo-random sweep over the whole range for the calendar parts.
std::vector<std::int64_t> PartsTicks() {
    // Called once for the questions and again by the test, so the sequence must be the same each
    // time; a random seed would make the lookup fail.
    std::vector<std::int64_t> t = OaTicks();
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 60; ++i) {
        // Unsigned arithmetic wraps by definition, so the multiplication may overflow.
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        // The remainder keeps the value from 0 to kMaxTicks - 1, which also fits the signed type.
        t.push_back(static_cast<std::int64_t>((x >> 2) % static_cast<std::uint64_t>(DateTime::kMaxTicks)));
    }
    return t;
}

// Mixes valid parts with ones a single step out of range: hour 24, minute 60, second 60,
// millisecond 1000, month 0 and 13, year 0 and 10000. Of the February 29ths, 2024 and 2000 exist
// and 1900 does not. These rows must not go through TicksOf, which would count a refusal as a
// failure.
const std::vector<Parts> kMakeParts = {
    {2026, 2, 30, 0, 0, 0, 0},       {2024, 2, 29, 0, 0, 0, 0},     {1900, 2, 29, 0, 0, 0, 0},   {2000, 2, 29, 0, 0, 0, 0},
    {2026, 0, 1, 0, 0, 0, 0},        {2026, 13, 1, 0, 0, 0, 0},     {2026, 12, 27, 24, 0, 0, 0}, {2026, 12, 27, 23, 60, 0, 0},
    {2026, 12, 27, 0, 0, 60, 0},     {2026, 12, 27, 0, 0, 0, 1000}, {0, 12, 31, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0},
    {9999, 12, 31, 23, 59, 59, 999}, {1, 1, 1, 0, 0, 0, 0},         {2026, 4, 31, 0, 0, 0, 0},   {2026, 12, 27, 8, 30, 15, 123},
};

struct MonthCase {
    Parts from;
    int months;
};
// A day missing in the target month is clamped to its last: 2026-01-31 plus 1 month is 2026-02-28,
// and 2024-02-29 plus 12 is 2025-02-28, while plus 48 keeps the 29th. At the edges, 5000-06-30
// minus 59988 months (4999 years) still lands in year 1, but 0001-03-31 plus 119987 would reach
// February 10000.
const std::vector<MonthCase> kMonthCases = {
    {{2026, 1, 31, 8, 30, 0, 0}, 1},     {{2024, 1, 31, 0, 0, 0, 0}, 1},   {{2024, 2, 29, 0, 0, 0, 0}, 12},
    {{2024, 2, 29, 0, 0, 0, 0}, -12},    {{2024, 2, 29, 0, 0, 0, 0}, 48},  {{2026, 3, 31, 23, 59, 59, 999}, -1},
    {{2026, 5, 31, 0, 0, 0, 0}, -23},    {{2026, 5, 31, 0, 0, 0, 0}, 25},  {{2026, 12, 27, 0, 0, 0, 0}, -12},
    {{1, 1, 1, 0, 0, 0, 0}, -1},         {{9999, 12, 15, 0, 0, 0, 0}, 1},  {{2026, 12, 27, 0, 0, 0, 0}, 120001},
    {{5000, 6, 30, 0, 0, 0, 0}, -59988}, {{1, 3, 31, 0, 0, 0, 0}, 119987},
};

struct DaysCase {
    Parts from;
    double days;
};
// 0.0000000058 days is about 0.501 ms, just past the half, so it shows the rounding to a
// millisecond in both directions. The rows at year 1 and year 9999 step over the ends of the
// range.
const std::vector<DaysCase> kDaysCases = {
    {{2026, 12, 27, 0, 0, 0, 0}, 0.5},
    {{2026, 12, 27, 0, 0, 0, 0}, 1.0 / 3},
    {{2026, 12, 27, 0, 0, 0, 0}, -1.0 / 3},
    {{2026, 12, 27, 0, 0, 0, 0}, 0.0000000058},
    {{2026, 12, 27, 0, 0, 0, 0}, -0.0000000058},
    {{2026, 12, 27, 0, 0, 0, 0}, 1.23456789},
    {{1, 1, 1, 0, 0, 0, 0}, -0.0000001},
    {{1, 1, 1, 0, 0, 0, 0}, -1},
    {{9999, 12, 31, 0, 0, 0, 0}, 1},
    {{2026, 12, 27, 0, 0, 0, 0}, 3652059},
    {{2026, 12, 27, 0, 0, 0, 0}, -7.75},
};

// Whole seconds only, since the RFC 1123 text has no smaller field and the ticks are compared
// after parsing.
const std::vector<Parts> kRfcDates = {{2026, 12, 27, 8, 30, 0, 0}, {2024, 2, 29, 23, 59, 59, 0}, {1, 1, 1, 0, 0, 0, 0}};

struct ExactCase {
    const char* pattern;
    const char* text;
};
// The table holds no expected results: the peer decides whether a text is accepted and as what.
// The rows cover 12 o'clock with and without a day mark, a mark that contradicts a 24-hour value,
// missing or extra digits, stray spaces and a wrong weekday (2026-12-27 is a Sunday).
const std::vector<ExactCase> kExactCases = {
    {"yyyy-MM-dd", "2026-12-27"},
    {"yyyy-MM-dd HH:mm", "2026-12-27 08:30"},
    {"yyyy-MM-dd HH:mm:ss", "2026-12-27 08:30:15"},
    {"yyyy-MM-dd HH:mm:ss.fff", "2026-12-27 08:30:15.123"},
    {"yyyy-MM-dd hh:mm tt", "2026-12-27 08:30 PM"},
    {"yyyy-MM-dd hh:mm tt", "2026-12-27 12:30 AM"},
    {"yyyy-MM-dd hh:mm tt", "2026-12-27 12:30 pm"},
    {"yyyy-MM-dd hh:mm", "2026-12-27 12:30"},
    {"yyyy-MM-dd hh:mm tt", "2026-12-27 13:30 PM"},
    {"yyyy-MM-dd HH:mm tt", "2026-12-27 13:30 PM"},
    {"yyyy-MM-dd HH:mm tt", "2026-12-27 13:30 AM"},
    {"yyyy-MM-dd", "2026-02-30"},
    {"yyyy-MM-dd", "2026-2-3"},
    {"yyyy-M-d", "2026-2-3"},
    {"yyyy-M-d", "2026-02-03"},
    {"yyyy-MM-dd HH:mm", "2026-12-27 24:00"},
    {"yyyy-MM-dd", ""},
    {"yyyy-MM-dd", " 2026-12-27"},
    {"yyyy-MM-dd", "2026-12-27 "},
    {"yyyy-MM-dd", "26-12-27"},
    {"yy-MM-dd", "29-01-01"},
    {"yy-MM-dd", "30-01-01"},
    {"dd MMMM yyyy", "27 december 2026"},
    {"ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", "Sun, 27 Dec 2026 08:30:00 GMT"},
    {"ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", "Mon, 27 Dec 2026 08:30:00 GMT"},
    {"yyyy-MM-dd'T'HH:mm:ss", "2026-12-27T08:30:00"},
};

// Picked for the fields that change shape: hour 0 prints as 12 under hh, and 100 ms prints as 100
// under fff but as 1 under FFF, which drops trailing zeros.
const std::vector<Parts> kFormatDates = {
    {2026, 12, 27, 8, 30, 15, 123}, {2026, 1, 4, 0, 5, 7, 0},        {2026, 6, 1, 12, 0, 0, 100},
    {1, 1, 1, 0, 0, 0, 0},          {9999, 12, 31, 23, 59, 59, 999},
};
// A single letter is a standard format; the longer strings are custom patterns, including quoted
// and escaped literals. Each is tried on each date of kFormatDates.
const std::vector<const char*> kFormats = {
    "yyyy-MM-dd",
    "yyyy-MM-dd HH:mm",
    "yyyy-MM-dd HH:mm:ss",
    "yyyy-MM-dd hh:mm tt",
    "hh:mm",
    "h:m:s t",
    "yy M d H",
    "dddd dd MMMM yyyy",
    "ddd MMM",
    "fff FFF ff f",
    "ss.FFF",
    "'quoted' \\T yyyy \"x\"",
    "R",
    "s",
    "o",
    "d",
    "G",
};

// The last entry is minus 3 days, 5 hours and 1 tick; parts truncate toward zero, so its days and
// hours are -3 and -5 and the smaller parts 0. INT64_MIN has no positive counterpart, so a
// breakdown that first negates the span would overflow.
const std::vector<std::int64_t> kSpans = {
    0,
    1,
    -1,
    18000000000,
    2592000000001,
    123456789012345,
    -98765432109,
    252000000000,
    12345670000,
    DateTime::kMaxTicks,
    INT64_MAX,
    INT64_MIN,
    -864000000000 * 3 - 36000000000 * 5 - 1,
};

std::string Hex64(std::uint64_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::string Hex32(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

std::string DoubleBits(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return Hex64(u);
}

std::string FloatBits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return Hex32(u);
}

// Sends the parts as they are, valid or not, since the peer's refusal is part of what is compared.
std::string PartsQuestion(const Parts& p) {
    std::ostringstream q;
    q << "mk " << p.y << ' ' << p.mo << ' ' << p.d << ' ' << p.h << ' ' << p.mi << ' ' << p.s << ' ' << p.ms;
    return q.str();
}

// The order matters only for pairing with the answer lines. The leading word keeps the kinds apart
// as map keys, so "oa 1" and "parts 1" do not collide, and no question may contain a line break.
std::vector<std::string> AllQuestions() {
    std::vector<std::string> q;
    for (std::int64_t t : OaTicks())
        q.push_back("oa " + std::to_string(t));
    for (double d : kOaDoubles)
        q.push_back("from " + DoubleBits(d));
    for (std::int64_t t : PartsTicks())
        q.push_back("parts " + std::to_string(t));
    for (const Parts& p : kMakeParts)
        q.push_back(PartsQuestion(p));
    for (const MonthCase& c : kMonthCases)
        q.push_back("months " + std::to_string(TicksOf(c.from)) + " " + std::to_string(c.months));
    for (const DaysCase& c : kDaysCases)
        q.push_back("days " + std::to_string(TicksOf(c.from)) + " " + DoubleBits(c.days));
    for (const Parts& p : kRfcDates)
        q.push_back("rfc " + std::to_string(TicksOf(p)));
    // A tab parts the pattern from the text because both may hold spaces, some of them leading or
    // trailing ones under test.
    for (const ExactCase& c : kExactCases)
        q.push_back(std::string("exact ") + c.pattern + "\t" + c.text);
    for (const Parts& p : kFormatDates)
        for (const char* f : kFormats)
            q.push_back("fmt " + std::to_string(TicksOf(p)) + "\t" + f);
    for (std::int64_t t : kSpans)
        q.push_back("span " + std::to_string(t));
    return q;
}

/// Question -> the peer's answer line; empty if the peer could not be run (the test says why).
const std::map<std::string, std::string>& Peer() {
    // The static runs its initializer once, so a failure is kept as well: the map stays empty and
    // each test stops in SetUp without another try.
    static const std::map<std::string, std::string> answers = [] {
        std::map<std::string, std::string> out;
        std::vector<std::string> questions = AllQuestions();
        char path[] = "/tmp/nibu-oadates-XXXXXX";
        // mkstemp creates the file and writes its unique name into path. The descriptor is closed
        // at once because the stream below opens the file by name.
        int fd = mkstemp(path);
        if (fd < 0) return out;
        close(fd);
        {
            // The inner block closes the stream, and so flushes it, before the peer reads the
            // file.
            std::ofstream file(path);
            for (const std::string& q : questions)
                file << q << '\n';
        }
        std::string command = std::string(NIBU_MONO) + " '" NIBU_INTEROP_DIR "/OaDates.exe' < '" + path + "'";
        std::vector<std::string> lines = peer::Lines(peer::Run(command));
        std::remove(path);
        // Answers are matched by position alone, so one missing or extra line would shift the rest
        // onto wrong questions; the whole set is dropped instead.
        if (lines.size() != questions.size()) return out;
        for (std::size_t i = 0; i < questions.size(); ++i)
            out[questions[i]] = lines[i];
        return out;
    }();
    return answers;
}

using enginetest::Words;

// Turns a refusal into the peer's own word for it, so one string comparison covers both the value
// and whether there is one.
std::string TicksOrErr(const std::optional<DateTime>& d) {
    return d ? std::to_string(d->Ticks()) : "ERR";
}

class OaDatesPeer : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so Ask is not called on an empty map.
    void SetUp() override { ASSERT_FALSE(Peer().empty()) << "could not run " NIBU_MONO " " NIBU_INTEROP_DIR "/OaDates.exe"; }
    // Throws if the question was not in AllQuestions. The reference stays good because the map
    // lives until the program ends.
    static const std::string& Ask(const std::string& question) { return Peer().at(question); }
};

// The answer holds the double's bits, the float's bits and the ticks read back from that float.
// Dates before year 100 have no OA value, except that a time on 0001-01-01 counts as a bare time
// of day: noon there gives 0.5.
TEST_F(OaDatesPeer, ToOADateAndItsFloatMirrorMatchBitForBit) {
    for (std::int64_t t : OaTicks()) {
        std::string q = "oa " + std::to_string(t);
        SCOPED_TRACE(q + " (" + DateTime(t).Format("o") + ") peer: " + Ask(q));
        std::vector<std::string> peer = Words(Ask(q));
        std::optional<double> ours = DateTime(t).TryToOADate();
        // Checked before the word count, since a refusal has no further values to compare.
        if (peer[0] == "ERR") {
            EXPECT_FALSE(ours.has_value());
            continue;
        }
        ASSERT_TRUE(ours.has_value());
        ASSERT_EQ(peer.size(), 4u);
        EXPECT_EQ(DoubleBits(*ours), peer[0]);
        EXPECT_EQ(FloatBits(DateTime(t).ToOADateFloat()), peer[1]);
        // The way back is compared with the peer, not with t, because the float loses time: near
        // 46383 (2026-12-27) its step is 1/256 day, or 337.5 seconds.
        EXPECT_EQ(TicksOrErr(DateTime::TryFromOADateFloat(DateTime(t).ToOADateFloat())), peer[2]);
    }
}

TEST_F(OaDatesPeer, FromOADateAndTheFloatReadBackMatch) {
    for (double d : kOaDoubles) {
        std::string q = "from " + DoubleBits(d);
        SCOPED_TRACE(q + " (" + std::to_string(d) + ") peer: " + Ask(q));
        std::vector<std::string> peer = Words(Ask(q));
        ASSERT_EQ(peer.size(), 2u);
        EXPECT_EQ(TicksOrErr(DateTime::TryFromOADate(d)), peer[0]);
        // Narrowing can change the outcome: 2958465.99999999 becomes 2958466.0 as a float, the
        // first value past 9999-12-31.
        EXPECT_EQ(TicksOrErr(DateTime::TryFromOADateFloat(static_cast<float>(d))), peer[1]);
    }
}

TEST_F(OaDatesPeer, CalendarPartsMatchOverASweep) {
    for (std::int64_t t : PartsTicks()) {
        std::string q = "parts " + std::to_string(t);
        SCOPED_TRACE(q);
        DateTime d(t);
        std::ostringstream ours;
        // The order of the fields must match the peer's line, as the whole text is compared at
        // once; the weekday goes as a number.
        ours << d.Year() << ' ' << d.Month() << ' ' << d.Day() << ' ' << d.Hour() << ' ' << d.Minute() << ' ' << d.Second() << ' '
             << d.Millisecond() << ' ' << static_cast<int>(d.DayOfWeek()) << ' ' << d.DayOfYear();
        EXPECT_EQ(ours.str(), Ask(q));
    }
}

TEST_F(OaDatesPeer, ConstructionFromPartsAcceptsAndRefusesTheSame) {
    for (const Parts& p : kMakeParts) {
        std::string q = PartsQuestion(p);
        SCOPED_TRACE(q);
        EXPECT_EQ(TicksOrErr(DateTime::FromParts(p.y, p.mo, p.d, p.h, p.mi, p.s, p.ms)), Ask(q));
    }
}

TEST_F(OaDatesPeer, AddMonthsClampsAndRefusesTheSame) {
    for (const MonthCase& c : kMonthCases) {
        std::string q = "months " + std::to_string(TicksOf(c.from)) + " " + std::to_string(c.months);
        SCOPED_TRACE(q);
        EXPECT_EQ(TicksOrErr(DateTime(TicksOf(c.from)).TryAddMonths(c.months)), Ask(q));
    }
}

TEST_F(OaDatesPeer, AddDaysRoundsToTheMillisecondTheSame) {
    for (const DaysCase& c : kDaysCases) {
        std::string q = "days " + std::to_string(TicksOf(c.from)) + " " + DoubleBits(c.days);
        // The decimal is only for the reader, with six places, so 0.0000000058 shows as 0.000000;
        // the bits in the question carry the exact value.
        SCOPED_TRACE(q + " days " + std::to_string(c.days));
        EXPECT_EQ(TicksOrErr(DateTime(TicksOf(c.from)).TryAddDays(c.days)), Ask(q));
    }
}

TEST_F(OaDatesPeer, Rfc1123TextAndItsParseMatch) {
    for (const Parts& p : kRfcDates) {
        std::string q = "rfc " + std::to_string(TicksOf(p));
        SCOPED_TRACE(q + " peer: " + Ask(q));
        const std::string& peer = Ask(q);
        // The answer is ticks, kind and text. The text has spaces of its own, so only the first
        // two are separators.
        std::size_t first = peer.find(' '), second = peer.find(' ', first + 1);
        DateTime d(TicksOf(p));
        EXPECT_EQ(d.ToRfc1123(), peer.substr(second + 1));
        // Parses the peer's text rather than our own, so a fault in the printing cannot hide one
        // in the parsing.
        auto back = DateTime::ParseRfc1123(peer.substr(second + 1));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(std::to_string(back->Ticks()), peer.substr(0, first));
        EXPECT_EQ(back->Kind(), engine::DateTimeKind::Utc);
        EXPECT_EQ(peer.substr(first + 1, second - first - 1), "1"); // the peer's kind: Utc too
    }
}

TEST_F(OaDatesPeer, ParseExactAcceptsAndRefusesTheSame) {
    for (const ExactCase& c : kExactCases) {
        std::string q = std::string("exact ") + c.pattern + "\t" + c.text;
        SCOPED_TRACE(std::string("pattern '") + c.pattern + "' text '" + c.text + "'");
        EXPECT_EQ(TicksOrErr(DateTime::ParseExact(c.text, c.pattern)), Ask(q));
    }
}

TEST_F(OaDatesPeer, CustomAndStandardFormatsPrintTheSame) {
    for (const Parts& p : kFormatDates)
        for (const char* f : kFormats) {
            std::string q = "fmt " + std::to_string(TicksOf(p)) + "\t" + f;
            SCOPED_TRACE(q);
            EXPECT_EQ(DateTime(TicksOf(p)).Format(f), Ask(q));
        }
}

TEST_F(OaDatesPeer, TimeSpanPartsAndTotalsMatchBitForBit) {
    for (std::int64_t t : kSpans) {
        std::string q = "span " + std::to_string(t);
        SCOPED_TRACE(q);
        engine::TimeSpan s(t);
        // Five whole parts, then the five totals as bits, in the order the peer prints them.
        std::string ours = std::to_string(s.Days()) + " " + std::to_string(s.Hours()) + " " + std::to_string(s.Minutes()) + " " +
                           std::to_string(s.Seconds()) + " " + std::to_string(s.Milliseconds()) + " " +
                           DoubleBits(s.TotalDays()) + " " + DoubleBits(s.TotalHours()) + " " + DoubleBits(s.TotalMinutes()) +
                           " " + DoubleBits(s.TotalSeconds()) + " " + DoubleBits(s.TotalMilliseconds());
        EXPECT_EQ(ours, Ask(q));
    }
}

} // namespace
