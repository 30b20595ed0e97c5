#pragma once
// Text helpers for game rules written against 16-bit strings. Our strings are UTF-8, but every
// length, index and chunk size the game's rules use counts UTF-16 code units: a character outside
// the Basic Multilingual Plane (most emoji) counts 2, everything else 1, whatever its byte length.
// Casing here is the invariant ASCII one: only A-Z and a-z change, never by the locale.
//
// Malformed UTF-8 never throws: each byte of a broken sequence counts as one unit and is copied
// through unchanged. A unit boundary that falls between the two halves of a surrogate pair (which
// UTF-8 cannot represent) is moved past the pair, so no function here ever splits a character.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

inline constexpr std::size_t npos = static_cast<std::size_t>(-1);

/// One decoded character of a UTF-8 string.
struct CodePoint {
    char32_t value = 0;     ///< the scalar value; the byte itself when !valid
    std::uint8_t bytes = 1; ///< length of the encoding (1 for a malformed byte)
    bool valid = true;      ///< false for a byte that starts no well-formed sequence
    /// UTF-16 code units this character takes.
    constexpr std::size_t units() const { return valid && value >= 0x10000 ? 2 : 1; }
};

/// The character starting at byte `offset` (which must be < text.size()).
CodePoint DecodeAt(std::string_view text, std::size_t offset);
/// Appends the UTF-8 encoding of `c` (U+FFFD for a surrogate or a value beyond U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

/// Length in UTF-16 code units.
std::size_t Utf16Length(std::string_view text);
/// Byte offset of the boundary `units` code units in (moved past a pair it would split); the
/// text's size when `units` reaches or passes its end.
std::size_t Utf16ByteOffset(std::string_view text, std::size_t units);
/// `count` code units from `start`, both clamped to the text (npos: to the end).
std::string Utf16Substring(std::string_view text, std::size_t start, std::size_t count = npos);
/// Consecutive pieces of `chunkUnits` code units from the start, the last holding what is left.
/// A piece that would end inside a surrogate pair takes the whole pair (one unit more). Empty
/// for empty text or a chunk size of 0.
std::vector<std::string> Utf16Chunks(std::string_view text, std::size_t chunkUnits);

/// ASCII casing: only A-Z / a-z change; other bytes (all of multi-byte UTF-8) are kept.
constexpr char ToLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char ToUpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);

/// White space as the runtime's char.IsWhiteSpace: U+0009-U+000D, U+0020, U+0085, U+00A0, and
/// the Unicode space, line and paragraph separators.
bool IsWhiteSpace(char32_t c);
/// Punctuation as the runtime's char.IsPunctuation (categories Pc, Pd, Ps, Pe, Pi, Pf, Po) for
/// ASCII, Latin-1, General Punctuation, CJK Symbols and Punctuation and the full-width forms; other
/// blocks count as not punctuation. Note that $ + < = > ^ ` | ~ are symbols, not punctuation.
bool IsPunctuation(char32_t c);

} // namespace engine::text
