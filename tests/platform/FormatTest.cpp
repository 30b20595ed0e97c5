// The composite formatter: placeholders, braces, alignment, the number and date specs it
// documents, and the errors a bad pattern from content gets.

#include "platform/Format.h"

#include "platform/Log.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::FormatArg;

TEST(FormatTest, PlaceholdersBracesAndAlignment) {
    // Month, day, hour and minute are single digits, so the cases show which specifiers pad: M and
    // d give 3 and 7, HH and mm give 09 and 05.
    const engine::DateTime when(2021, 3, 7, 9, 5, 0);
    struct Case {
        const char* pattern;
        std::vector<FormatArg> args;
        const char* expected;
    };
    // Doubled braces stand for literal ones, and an index may repeat or come out of order. The
    // spec is applied before the alignment: 5 with D2 becomes "05", then width 3 makes it " 05". A
    // negative width pads on the right.
    const Case cases[] = {
        {"no placeholders", {}, "no placeholders"},
        {"{0}h {1}m", {2, 5}, "2h 5m"},
        {"{1} before {0}, {1} again", {"a", "b"}, "b before a, b again"},
        {"{{0}} is {0}", {7}, "{0} is 7"},
        {"}}{{", {}, "}{"},
        {"{0}袋", {3}, "3袋"},
        {"x{0}", {std::int64_t{-9000000000}}, "x-9000000000"},
        {"[{0,4}]", {12}, "[  12]"},
        {"[{0,-4}]", {12}, "[12  ]"},
        {"[{0 , 3 :D2}]", {5}, "[ 05]"},
        {"[{0,3}]", {"苹果"}, "[ 苹果]"}, // pads by characters, not bytes
        {"{0} {1}", {true, 2.5}, "True 2.5"},
        {"{0:yyyy/M/d}", {when}, "2021/3/7"},
        {"{0:HH:mm}", {when}, "09:05"},
        {"{0:N0}", {"text ignores the specifier"}, "text ignores the specifier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const engine::FormatResult r = engine::TryStringFormat(c.pattern, c.args);
        EXPECT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.text, c.expected);
    }
}

TEST(FormatTest, NumberSpecs) {
    struct Case {
        FormatArg value;
        const char* spec;
        const char* expected;
    };
    // Digits after D count without the sign, so -7 with D3 is "-007". Hexadecimal shows all 64
    // bits of a negative integer, hence sixteen F's for -1. Rounding works on the stored double:
    // 0.125 is an exact tie and goes up to 0.13. A carry may add a digit, as 9.999 becoming 10.00
    // shows. The smallest int64 is there because negating it would overflow.
    const Case cases[] = {
        {1234567, "", "1234567"},
        {1234567, "N0", "1,234,567"},
        {1234567, "N", "1,234,567.00"},
        {-1234, "N1", "-1,234.0"},
        {7, "D3", "007"},
        {-7, "D3", "-007"},
        {42, "F", "42.00"},
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {-1, "X", "FFFFFFFFFFFFFFFF"},
        {std::numeric_limits<std::int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
        {std::numeric_limits<std::uint64_t>::max(), "D", "18446744073709551615"},
        {5, "00", "05"},
        {1234, "#,##0", "1,234"},
        {0, "#", ""},
        {2.5, "F0", "3"}, // half away from zero
        {-2.5, "F0", "-3"},
        {0.125, "F2", "0.13"},
        {2.675, "F2", "2.67"},  // the double is just below 2.675
        {-0.001, "F2", "0.00"}, // zero carries no sign
        {9.999, "F2", "10.00"},
        {1234.5678, "N2", "1,234.57"},
        {0.1 + 0.2, "", "0.30000000000000004"},
        {1e21, "", "1000000000000000000000"},
        {1.5, "0.00", "1.50"},
        {1.5, "0.##", "1.5"},
        {1.0, "0.##", "1"},
        {0.456, "#.#", ".5"},
        {12.0, "0 km", "12 km"},
        {std::nan(""), "F2", "NaN"},
        {-std::numeric_limits<double>::infinity(), "", "-Infinity"},
    };
    for (const Case& c : cases) {
        std::string out, error;
        SCOPED_TRACE(c.spec);
        SCOPED_TRACE(c.expected);
        // Calls the argument's own writer, so these cases test the specs without the pattern
        // parser.
        EXPECT_TRUE(c.value.Write(c.spec, out, error)) << error;
        EXPECT_EQ(out, c.expected);
    }
}

TEST(FormatTest, BadPatternsNameTheOffsetAndShowTheTextUnformatted) {
    struct Case {
        const char* pattern;
        std::vector<FormatArg> args;
        // Only a part of the message, matched with find; some entries leave out the offset.
        const char* error;
    };
    // Offsets count from 0 and point at the place where parsing fails: in "{0}h {1}m" the second
    // placeholder opens at 5, while in "a { b" the brace is at 2 and the missing index is reported
    // at 3.
    const Case cases[] = {
        {"{0}h {1}m", {2}, "at offset 5: placeholder {1} but 1 value"},
        {"{0}", {}, "at offset 0: placeholder {0} but 0 values"},
        {"a } b", {}, "at offset 2: a lone '}'"},
        {"a { b", {1}, "at offset 3: expected a value index"},
        {"{0", {1}, "at offset 2: expected '}' closing the placeholder at offset 0"},
        {"{0:N{1}}", {1, 2}, "at offset 4: a '{' inside a format spec"},
        {"{0,}", {1}, "at offset 3: expected an alignment number"},
        {"{0,99999}", {1}, "an alignment above 10000"},
        {"{0:Q}", {1}, "the format \"Q\" does not apply to a number"},
        {"{0:D2}", {1.5}, "the format \"D2\" does not apply to a number"},
        {"{99999999}", {1}, "a value index too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // The same pattern goes through both entry points: this one returns the error with empty
        // text, while StringFormat logs it and returns the pattern unchanged.
        const engine::FormatResult r = engine::TryStringFormat(c.pattern, c.args);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_EQ(r.text, "");

        // Created anew for each case, so an error logged by an earlier pattern cannot satisfy the
        // check.
        engine::LogCapture log;
        EXPECT_EQ(engine::StringFormat(c.pattern, c.args), c.pattern);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
    }
}

// A duration text of hours and minutes, as conversation lines show the time left: the hours
// floored, the minutes the remainder as the runtime's % gives it (same sign as the total).
TEST(FormatTest, HoursAndMinutesAt125MinutesAndBelowZero) {
    struct Case {
        int minutes;
        const char* expected;
    };
    // For -125, -125 / 60.0 is about -2.08 and floors to -3, while -125 % 60 is -5, which gives
    // "-3h -5m".
    const Case cases[] = {
        {125, "2h 5m"}, {60, "1h 0m"}, {0, "0h 0m"}, {-5, "-1h -5m"}, {-125, "-3h -5m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        // Dividing by 60.0 keeps the fraction for floor; integer division would cut -5 / 60 to 0
        // instead of giving -1.
        const int hours = static_cast<int>(std::floor(c.minutes / 60.0));
        const int rest = c.minutes % 60;
        EXPECT_EQ(engine::StringFormat("{0}h {1}m", {hours, rest}), c.expected);
    }
}

} // namespace
