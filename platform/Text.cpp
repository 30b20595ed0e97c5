/*
 * Measures and cuts UTF-8 text in UTF-16 code units and classifies characters by range tables.
 * DecodeAt is the base: Utf16Length and Utf16ByteOffset step through the text with it, and
 * Utf16Substring and Utf16Chunks cut at the offsets Utf16ByteOffset returns. Since cuts fall only
 * where a decoded character ends, well-formed characters stay whole.
 */
#include "platform/Text.h"

#include <algorithm>
#include <iterator>

namespace engine::text {

namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Both ends are inclusive.
struct Range {
    char32_t first, last;
};

// Finds the first range starting after c; only the range before it can hold c. For U+200B in the
// white space table that is 2000..200A, whose last value is too small, so the answer is false.
bool InRanges(char32_t c, const Range* begin, const Range* end) {
    // The tables are sorted and disjoint.
    const Range* it = std::upper_bound(begin, end, c, [](char32_t v, const Range& r) { return v < r.first; });
    return it != begin && c <= std::prev(it)->last;
}

// Keep new rows in ascending order, or the binary search in InRanges will miss characters.
constexpr Range kWhiteSpace[] = {
    {0x0009, 0x000D}, {0x0020, 0x0020}, {0x0085, 0x0085}, {0x00A0, 0x00A0}, {0x1680, 0x1680},
    {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000},
};

constexpr Range kPunctuation[] = {
    // ASCII: ! " # % & ' ( ) * , - . / : ; ? @ [ \ ] _ { }
    {0x21, 0x23},
    {0x25, 0x2A},
    {0x2C, 0x2F},
    {0x3A, 0x3B},
    {0x3F, 0x40},
    {0x5B, 0x5D},
    {0x5F, 0x5F},
    {0x7B, 0x7B},
    {0x7D, 0x7D},
    // Latin-1: inverted marks, section and pilcrow signs, guillemets, middle dot
    {0xA1, 0xA1},
    {0xA7, 0xA7},
    {0xAB, 0xAB},
    {0xB6, 0xB7},
    {0xBB, 0xBB},
    {0xBF, 0xBF},
    // General Punctuation (the fraction slash U+2044 and U+2052 are math symbols)
    {0x2010, 0x2027},
    {0x2030, 0x2043},
    {0x2045, 0x2051},
    {0x2053, 0x205E},
    // CJK Symbols and Punctuation, katakana middle dot
    {0x3001, 0x3003},
    {0x3008, 0x3011},
    {0x3014, 0x301F},
    {0x3030, 0x3030},
    {0x303D, 0x303D},
    {0x30FB, 0x30FB},
    // Full-width and half-width forms
    {0xFF01, 0xFF03},
    {0xFF05, 0xFF0A},
    {0xFF0C, 0xFF0F},
    {0xFF1A, 0xFF1B},
    {0xFF1F, 0xFF20},
    {0xFF3B, 0xFF3D},
    {0xFF3F, 0xFF3F},
    {0xFF5B, 0xFF5B},
    {0xFF5D, 0xFF5D},
    {0xFF5F, 0xFF65},
};

} // namespace

CodePoint DecodeAt(std::string_view text, std::size_t offset) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = at(offset);
    // Consuming just one byte on failure lets callers always advance and try again at the very
    // next byte.
    CodePoint bad{b0, 1, false};
    if (b0 < 0x80) return {b0, 1, true};

    std::size_t length;
    char32_t value;
    // The smallest value that needs this many bytes; anything below it is an overlong form, such
    // as C0 80, which decodes to 0.
    char32_t minimum;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, value = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, value = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, value = b0 & 0x07, minimum = 0x10000;
    } else {
        return bad; // a stray continuation byte or an invalid lead byte
    }
    // A sequence cut off by the end of the text is malformed, and this check keeps the loop below
    // within the view.
    if (offset + length > text.size()) return bad;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char b = at(offset + i);
        if (!IsContinuation(b)) return bad;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (b & 0x3F);
    }
    // Overlong forms, encoded surrogates and values past Unicode are not characters.
    if (value < minimum || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return bad;
    return {value, static_cast<std::uint8_t>(length), true};
}

void AppendUtf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The lead byte carries the high bits and the next byte the low six: U+00E9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const CodePoint cp = DecodeAt(text, i);
        units += cp.units();
        i += cp.bytes;
    }
    return units;
}

std::size_t Utf16ByteOffset(std::string_view text, std::size_t units) {
    std::size_t i = 0;
    std::size_t seen = 0;
    // The count is tested before each character, so a pair that straddles the boundary is taken
    // whole. In "a", an emoji, "b", asking for 2 units passes the emoji with 3 seen and returns
    // byte 5.
    while (i < text.size() && seen < units) {
        const CodePoint cp = DecodeAt(text, i);
        seen += cp.units();
        i += cp.bytes;
    }
    return i;
}

std::string Utf16Substring(std::string_view text, std::size_t start, std::size_t count) {
    // The offset never exceeds the text's size, so substr cannot throw. The count below runs from
    // this boundary, even when it was moved past a pair.
    const std::size_t from = Utf16ByteOffset(text, start);
    if (count == npos) return std::string(text.substr(from));
    const std::string_view rest = text.substr(from);
    return std::string(rest.substr(0, Utf16ByteOffset(rest, count)));
}

std::vector<std::string> Utf16Chunks(std::string_view text, std::size_t chunkUnits) {
    std::vector<std::string> out;
    // A size of 0 would cut pieces of no bytes and the loop would never end; with 1 or more, every
    // pass removes at least one byte.
    if (chunkUnits == 0) return out;
    while (!text.empty()) {
        const std::size_t bytes = Utf16ByteOffset(text, chunkUnits);
        out.emplace_back(text.substr(0, bytes));
        text.remove_prefix(bytes);
    }
    return out;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = ToLowerAscii(c);
    return out;
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = ToUpperAscii(c);
    return out;
}

bool IsWhiteSpace(char32_t c) {
    return InRanges(c, std::begin(kWhiteSpace), std::end(kWhiteSpace));
}

bool IsPunctuation(char32_t c) {
    return InRanges(c, std::begin(kPunctuation), std::end(kPunctuation));
}

} // namespace engine::text
