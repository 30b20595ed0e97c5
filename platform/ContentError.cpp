/*
 * Turns the bytes of a content file into a JSON tree, or into entries that say what stopped it.
 * ReadContentJson fetches the text and hands it to ParseContentJson; both report failure by
 * appending to the caller's list and returning false, so the errors of several files can gather in
 * one list. The pointer helpers build the path part of such entries one step at a time as a reader
 * descends, and ListJsonFiles supplies the files of a folder in a fixed order.
 */
#include "platform/ContentError.h"

#include "platform/FileRead.h"
#include "platform/Json.h"

#include <algorithm>
#include <optional>

namespace engine {

std::string ContentError::ToString() const {
    std::string text = file;
    if (!jsonPath.empty()) text += ": " + jsonPath;
    text += ": " + expected;
    return text;
}

// Escapes in a single pass, so the '~' written for a slash is not escaped again: key "a/b~c" below
// "/fields" gives "/fields/a~1b~0c". `base` is copied as it stands, so it must already be an
// escaped pointer, or empty for the root.
std::string JsonPointerKey(std::string_view base, std::string_view key) {
    std::string out(base);
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JsonPointerIndex(std::string_view base, std::size_t index) {
    std::string out(base);
    out += '/';
    out += std::to_string(index);
    return out;
}

std::string DescribeJson(const ContentJson& value) {
    switch (value.type()) {
    case ContentJson::value_t::null:
        return "null";
    case ContentJson::value_t::boolean:
        return "a boolean";
    // Both integer kinds share one text: the split is how the JSON library stores them and means
    // nothing to someone editing a file.
    case ContentJson::value_t::number_integer:
    case ContentJson::value_t::number_unsigned:
        return "an integer";
    case ContentJson::value_t::number_float:
        return "a number";
    case ContentJson::value_t::string:
        return "a string";
    case ContentJson::value_t::array:
        return "an array";
    case ContentJson::value_t::object:
        return "an object";
    case ContentJson::value_t::binary:
        return "binary data";
    case ContentJson::value_t::discarded:
        return "nothing";
    }
    return "an unknown value";
}

bool ParseContentJson(std::string_view text, const std::string& fileName, ContentJson& out, std::vector<ContentError>& errors) {
    json::ParseFailure failure;
    std::string why;
    std::optional<ContentJson> parsed = json::ParseTree(text, &why, {}, &failure);
    if (parsed) {
        out = std::move(*parsed);
        return true;
    }
    switch (failure.kind) {
    case json::ParseFailure::Kind::Syntax: // "line 3, column 5: syntax error ..."
        errors.push_back({fileName, "", "expected valid JSON: parse error at " + why});
        break;
    case json::ParseFailure::Kind::TooDeep:
        errors.push_back({fileName, failure.pointer,
                          "expected arrays and objects nested at most " + std::to_string(json::ParseOptions{}.maxDepth) +
                              " levels deep, found deeper nesting (" + why + ")"});
        break;
    default:
        errors.push_back({fileName, "", "expected valid JSON: " + why});
        break;
    }
    return false;
}

bool ReadContentJson(const std::filesystem::path& file, ContentJson& out, std::vector<ContentError>& errors) {
    std::string text, problem;
    switch (ReadRegularFile(file.string(), json::ParseOptions{}.maxBytes, "a content file", text, problem)) {
    case FileReadStatus::Ok:
        return ParseContentJson(text, file.string(), out, errors);
    case FileReadStatus::OpenFailed:
    case FileReadStatus::ReadFailed:
        errors.push_back({file.string(), "", "file not found or unreadable (" + problem + ")"});
        return false;
    // These two leave the switch for the shared push below, where `problem` is the whole message
    // without the "not found" wording.
    case FileReadStatus::NotRegular:
    case FileReadStatus::TooLarge:
        break;
    }
    errors.push_back({file.string(), "", problem});
    return false;
}

std::vector<std::filesystem::path> ListJsonFiles(const std::filesystem::path& dir, bool recursive) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return files;
    // Anything named .json but a folder: a named pipe or a broken link there is a broken content
    // file for the reader to report, not one to pass over in silence.
    auto add = [&](const std::filesystem::directory_entry& entry) {
        // The comparison is case-sensitive, so "a.JSON" is passed over; so is a file named just
        // ".json", which std::filesystem treats as having no extension.
        if (!entry.is_directory(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
    };
    if (recursive) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec))
            add(entry);
    } else {
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            add(entry);
    }
    // Byte order of the path below `dir`: the order data assets are found in, on every system.
    std::sort(files.begin(), files.end(), [&](const auto& a, const auto& b) {
        // The generic form uses '/' on each platform, which keeps the order equal. '.' sorts
        // before '/', so "a.json" comes ahead of "a/b.json".
        return a.lexically_relative(dir).generic_string() < b.lexically_relative(dir).generic_string();
    });
    return files;
}

} // namespace engine
