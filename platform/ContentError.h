#pragma once
// What a content file did wrong, and the small JSON helpers every content reader shares: JSON
// pointers for error paths, a short description of a value's kind, and reading a file that may be
// missing or malformed without throwing.

#include "platform/ContentFwd.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One error in a content file.
struct ContentError {
    std::string file;     ///< the file as opened ("content/scenes/Launch.json")
    std::string jsonPath; ///< JSON pointer of the offending value ("/objects/0/components/1/fields/speed"); "" = whole file
    std::string expected; ///< what was wrong or expected ("expected an integer, found a string")

    /// "FILE: PATH: EXPECTED" (PATH left out when empty).
    std::string ToString() const;
};

/// A JSON pointer one step below `base` (keys escaped as RFC 6901 wants: '~' as "~0", '/' as "~1").
std::string JsonPointerKey(std::string_view base, std::string_view key);
std::string JsonPointerIndex(std::string_view base, std::size_t index);

/// "a string", "an integer", "a number", "a boolean", "null", "an array", "an object".
std::string DescribeJson(const ContentJson& value);

/// Reads and parses a JSON file. Only a regular file no longer than the JSON reader takes (ParseOptions::maxBytes) is read (a
/// named pipe in its place is refused, not waited on), and JSON is read to the depth bound of
/// engine::json::ParseTree. On failure adds an error naming the file (the line and column of a
/// syntax error; the JSON pointer of nesting too deep) and returns false; `out` is left untouched.
bool ReadContentJson(const std::filesystem::path& file, ContentJson& out, std::vector<ContentError>& errors);

/// Parses JSON text; like ReadContentJson but from memory (inline scenes in tests).
bool ParseContentJson(std::string_view text, const std::string& fileName, ContentJson& out, std::vector<ContentError>& errors);

/// The .json files in a folder (and below it, when recursive), sorted by their path below `dir` in
/// byte order, so every system lists them the same way. Everything so named but a folder is listed
/// (a named pipe too: reading it reports it). Empty when the folder does not exist.
std::vector<std::filesystem::path> ListJsonFiles(const std::filesystem::path& dir, bool recursive);

} // namespace engine
