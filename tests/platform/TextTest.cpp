#include "platform/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace text = engine::text;

// U+00E9 (2 bytes, 1 unit), U+20AC (3 bytes, 1 unit), U+1F430 (4 bytes, a surrogate pair: 2 units).
const std::string kE = "\xC3\xA9";
const std::string kEuro = "\xE2\x82\xAC";
const std::string kRabbit = "\xF0\x9F\x90\xB0";

TEST(TextTest, LengthCountsUtf16CodeUnits) {
    struct Case {
        std::string text;
        std::size_t units;
    } cases[] = {
        {"", 0},
        {"Nibu", 4},
        {kE + kEuro, 2},
        {kRabbit, 2},
        {"a" + kRabbit + "b", 4},
        {"\xFF", 1},         // an invalid byte
        {"\x80\x80", 2},     // stray continuation bytes
        {"\xF0\x9F\x90", 3}, // a truncated 4-byte sequence: each byte on its own
        {"\xC0\xAF", 2},     // an overlong "/" is not a character
        {"\xED\xA0\x80", 3}, // an encoded surrogate is not a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(text::Utf16Length(c.text), c.units);
    }
}

TEST(TextTest, SubstringCountsUnitsAndNeverSplitsAPair) {
    const std::string s = "a" + kE + kRabbit + "z"; // units: a=0, e=1, pair=2..3, z=4
    struct Case {
        std::size_t start, count;
        std::string expected;
    } cases[] = {
        {0, 1, "a"},          {1, 1, kE},  {2, 2, kRabbit}, {2, 1, kRabbit}, // an end inside the pair moves past it
        {3, 2, "z"},                                                         // so does a start
        {4, text::npos, "z"}, {0, 100, s}, {9, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " count " << c.count);
        EXPECT_EQ(text::Utf16Substring(s, c.start, c.count), c.expected);
    }
}

TEST(TextTest, ChunksHoldTheRestLastAndKeepPairsWhole) {
    struct Case {
        std::string text;
        std::size_t size;
        std::vector<std::string> expected;
    } cases[] = {
        {"abcde", 2, {"ab", "cd", "e"}},
        {"abcd", 2, {"ab", "cd"}},
        {"ab", 5, {"ab"}},
        {kE + kEuro + "x", 2, {kE + kEuro, "x"}},
        {"a" + kRabbit + "b", 2, {"a" + kRabbit, "b"}}, // the pair would straddle: it stays whole
        {kRabbit + kRabbit, 1, {kRabbit, kRabbit}},     // and a chunk of 1 still moves on
        {"", 3, {}},
        {"abc", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " by " + std::to_string(c.size));
        EXPECT_EQ(text::Utf16Chunks(c.text, c.size), c.expected);
    }
}

TEST(TextTest, CasingChangesAsciiLettersOnly) {
    // The Turkish dotted capital I and the German sharp s keep their bytes; no locale is consulted.
    const std::string mixed = "Hello World 42 \xC4\xB0 \xC3\x9F \xC3\x89";
    EXPECT_EQ(text::ToLowerAscii(mixed), "hello world 42 \xC4\xB0 \xC3\x9F \xC3\x89");
    EXPECT_EQ(text::ToUpperAscii(mixed), "HELLO WORLD 42 \xC4\xB0 \xC3\x9F \xC3\x89");
    EXPECT_EQ(text::ToLowerAscii('@'), '@');
    EXPECT_EQ(text::ToUpperAscii('['), '[');
}

TEST(TextTest, WhiteSpaceAndPunctuationFollowTheRuntimeCategories) {
    for (char32_t c : {U'\t', U'\n', U'\v', U'\f', U'\r', U' ', U'\u0085', U'\u00A0', U'\u1680', U'\u2000', U'\u200A', U'\u2028',
                       U'\u2029', U'\u202F', U'\u205F', U'\u3000'}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_TRUE(text::IsWhiteSpace(c));
    }
    for (char32_t c : {U'a', U'\u200B', U'_', U'\0'}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_FALSE(text::IsWhiteSpace(c));
    }

    std::string asciiPunctuation;
    for (char c = 0x21; c < 0x7F; ++c) {
        if (text::IsPunctuation(static_cast<char32_t>(c))) asciiPunctuation += c;
    }
    EXPECT_EQ(asciiPunctuation, "!\"#%&'()*,-./:;?@[\\]_{}");
    for (char32_t c : {U'\u00A1', U'\u00AB', U'\u00BF', U'\u2014', U'\u201C', U'\u2026', U'\u3001', U'\uFF01'}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_TRUE(text::IsPunctuation(c));
    }
    for (char32_t c : {U'\u00A2', U'\u2044', U'\uFF04', U'\uFF0B', U'\u3012'}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_FALSE(text::IsPunctuation(c));
    }
}

TEST(TextTest, DecodeAndEncodeRoundTrip) {
    for (char32_t c : {U'A', U'\u00E9', U'\u20AC', U'\U0001F430', U'\U0010FFFF'}) {
        std::string bytes;
        text::AppendUtf8(bytes, c);
        const text::CodePoint cp = text::DecodeAt(bytes, 0);
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_TRUE(cp.valid);
        EXPECT_EQ(cp.value, c);
        EXPECT_EQ(cp.bytes, bytes.size());
    }
    std::string replaced;
    text::AppendUtf8(replaced, 0xD800);
    EXPECT_EQ(replaced, "\xEF\xBF\xBD");
}

} // namespace
