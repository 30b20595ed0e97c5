// The `file` root: the data folder as scripts see it. `get file.PATH [PROPERTY]` reads
//   exists   true or false (the default)
//   size     the file's bytes
//   png      the size a PNG file declares, "W x H" (a damaged or refused file fails with why)
//   names    a folder's entry names, sorted, joined by ", "
// PATH is relative to the persistent data folder. Photo names hold blanks and colons, so the words
// after the first join the path with single blanks, but for a last word naming a property, and
// %XX escapes are decoded ("SaveImage/2026-03-01%2001:05:09.png"). A path leaving the folder is
// refused.

#include "host/GameRoots.h"
#include "platform/Device.h"
#include "platform/Png.h"
#include "platform/TextureRequest.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace host {

namespace {

constexpr std::array<std::string_view, 4> kProperties = {"exists", "size", "png", "names"};

bool IsProperty(std::string_view word) {
    return std::find(kProperties.begin(), kProperties.end(), word) != kProperties.end();
}

} // namespace

Root FileRoot() {
    Root root;
    root.usage = "file.PATH [exists|size|png|names]";
    root.get = [](const Expr& e) {
        std::vector<std::string> words = e.args;
        std::string property = "exists";
        if (!words.empty() && IsProperty(words.back())) {
            property = words.back();
            words.pop_back();
        }
        std::string written = e.path;
        for (const std::string& w : words)
            written += " " + w;
        if (written.empty()) return Eval::Fail("file: expected file.PATH [exists|size|png|names]");
        std::string relative;
        if (!engine::PercentDecode(written, relative)) return Eval::Fail("file " + written + ": bad %XX escape in the path");
        const std::filesystem::path rel(relative);
        if (rel.is_absolute() || std::any_of(rel.begin(), rel.end(), [](const auto& part) { return part == ".."; }))
            return Eval::Fail("file " + written + ": expected a path inside the data folder");
        const std::filesystem::path full = std::filesystem::path(engine::Device::PersistentDataPath()) / rel;
        std::error_code ec;
        const auto status = std::filesystem::status(full, ec);
        const bool exists = !ec && std::filesystem::exists(status);
        if (property == "exists") return Eval::Value(exists ? "true" : "false");
        if (!exists) return Eval::Fail("file " + written + ": no such file or folder in the data folder");
        if (property == "size") {
            if (!std::filesystem::is_regular_file(status))
                return Eval::Fail("file " + written + ": expected a file, found a folder");
            const auto bytes = std::filesystem::file_size(full, ec);
            if (ec) return Eval::Fail("file " + written + ": " + ec.message());
            return Eval::Value(std::to_string(bytes));
        }
        if (property == "png") {
            std::string error;
            const auto size = engine::Png::ReadFileSize(full.string(), &error);
            if (!size) return Eval::Fail("file: " + error); // the error names the full path
            return Eval::Value(std::to_string(size->width) + " x " + std::to_string(size->height));
        }
        if (!std::filesystem::is_directory(status)) return Eval::Fail("file " + written + ": expected a folder, found a file");
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(full, ec))
            names.push_back(entry.path().filename().string());
        if (ec) return Eval::Fail("file " + written + ": " + ec.message());
        std::sort(names.begin(), names.end());
        std::string out;
        for (const std::string& n : names)
            out += (out.empty() ? "" : ", ") + n;
        return Eval::Value(out);
    };
    return root;
}

} // namespace host
