/*
 * Records what the game shares and makes the records readable from scripts and the event log.
 * ShareSheetWatch installs the recorder and returns a function that reports requests it has not
 * yet seen; ShareRoot looks up the same records by number. Both go through the single Instance,
 * whose request numbers keep rising even when old records are dropped.
 */
#include "host/ShareSheet.h"

#include "platform/ShareSheet.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace host {

ShareSheetPeer& ShareSheetPeer::Instance() {
    static ShareSheetPeer peer;
    return peer;
}

// The count restarts with the list, so numbers begin at 1 again. The receiver keeps `this`, which
// holds for the static Instance.
void ShareSheetPeer::Install() {
    requests_.clear();
    count_ = 0;
    engine::ShareSheet::SetReceiver([this](const engine::ShareRequest& request) {
        std::error_code ec;
        // The error_code form does not throw for a missing file; the failure becomes size -1
        // below.
        const std::uintmax_t bytes = std::filesystem::file_size(request.file, ec);
        requests_.push_back(
            Request{++count_, request.file, request.subject, request.text, ec ? -1 : static_cast<long long>(bytes)});
        if (requests_.size() > kKept) requests_.pop_front();
    });
}

namespace {

Eval Field(const ShareSheetPeer::Request& r, std::string_view field) {
    if (field == "file") return Eval::Value(r.file);
    if (field == "subject") return Eval::Value(r.subject);
    if (field == "text") return Eval::Value(r.text);
    if (field == "size") return Eval::Value(std::to_string(r.size));
    return Eval::Fail("share: expected file, subject, text or size, found '" + std::string(field) + "'");
}

std::string Quote(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

Root ShareRoot() {
    Root root;
    root.usage = "share.count | share.last.FIELD | share.N.FIELD";
    root.get = [](const Expr& e) {
        if (!e.args.empty()) return Eval::Fail("share: expected share.count, share.last.FIELD or share.N.FIELD");
        const auto& requests = ShareSheetPeer::Instance().Requests();
        // Uses the newest number, not the list's length: after 300 requests 256 are kept, yet the
        // count is 300.
        if (e.path == "count") return Eval::Value(std::to_string(requests.empty() ? 0 : requests.back().number));
        // Splits at the first dot, so "last.file" gives "last" and "file"; a path without a dot
        // names no field.
        const std::size_t dot = e.path.find('.');
        if (dot == std::string::npos) return Eval::Fail("share: expected share.count, share.last.FIELD or share.N.FIELD");
        const std::string which = e.path.substr(0, dot);
        const std::string field = e.path.substr(dot + 1);
        if (which == "last") {
            if (requests.empty()) return Eval::Fail("share: nothing has been shared");
            return Field(requests.back(), field);
        }
        std::uint64_t number = 0;
        const auto [end, ec] = std::from_chars(which.data(), which.data() + which.size(), number);
        // The whole word must be a number, so "2x" is refused, and 0 is refused because numbering
        // starts at 1.
        if (ec != std::errc() || end != which.data() + which.size() || number == 0)
            return Eval::Fail("share: expected last or a request number from 1, found '" + which + "'");
        // Searched by number because positions shift once old requests are dropped; a dropped one
        // is reported as missing.
        for (const auto& r : requests)
            if (r.number == number) return Field(r, field);
        return Eval::Fail("share: there is no request " + which);
    };
    return root;
}

EventWatch ShareSheetWatch() {
    ShareSheetPeer::Instance().Install();
    // Starts at 0 to match the numbering Install has just restarted. The returned function keeps
    // its own copy, which `mutable` lets it advance.
    std::uint64_t seen = 0;
    return [seen](std::vector<std::string>& lines) mutable {
        for (const auto& r : ShareSheetPeer::Instance().Requests()) {
            if (r.number <= seen) continue;
            lines.push_back("share " + r.file + " (" + std::to_string(r.size) + " bytes) " + Quote(r.subject) + " " +
                            Quote(r.text));
            seen = r.number;
        }
    };
}

} // namespace host
