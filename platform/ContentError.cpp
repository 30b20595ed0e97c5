#include "platform/ContentError.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

std::string ContentError::ToString() const {
    std::string text = file;
    if (!jsonPath.empty()) text += ": " + jsonPath;
    text += ": " + expected;
    return text;
}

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
    try {
        out = ContentJson::parse(text.begin(), text.end());
        return true;
    } catch (const ContentJson::parse_error& e) {
        // The library's text carries line and column ("parse error at line 3, column 5: ...").
        std::string what = e.what();
        if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
        errors.push_back({fileName, "", "expected valid JSON: " + what});
    } catch (const std::exception& e) {
        errors.push_back({fileName, "", std::string("expected valid JSON: ") + e.what()});
    }
    return false;
}

bool ReadContentJson(const std::filesystem::path& file, ContentJson& out, std::vector<ContentError>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back({file.string(), "", "file not found or unreadable"});
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseContentJson(text.str(), file.string(), out, errors);
}

std::vector<std::filesystem::path> ListJsonFiles(const std::filesystem::path& dir, bool recursive) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return files;
    auto add = [&](const std::filesystem::directory_entry& entry) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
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
        return a.lexically_relative(dir).generic_string() < b.lexically_relative(dir).generic_string();
    });
    return files;
}

} // namespace engine
