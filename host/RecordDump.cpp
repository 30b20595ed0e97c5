/*
 * Supplies the text that RecordDumper's Shown style prints for strings and date-time kinds; line
 * breaks are escaped, so a string never spills onto a second line.
 */
#include "host/RecordDump.h"

#include <cstdio>

namespace host {

std::string ShownText(const std::string& v) {
    // The empty test must come first, since front() and back() are undefined on an empty string.
    bool plain = !v.empty() && v != "null" && v.front() != ' ' && v.back() != ' ' && v.front() != '"';
    // Read as unsigned so that UTF-8 bytes from 0x80 up pass; as negative chars they would fail
    // the 0x20 test and force quotes.
    for (unsigned char c : v)
        plain = plain && c >= 0x20 && c != 0x7f;
    if (plain) return v;
    std::string out = "\"";
    for (unsigned char c : v) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            // Two digits always suffice for one byte: 0x01 becomes \x01.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

const char* DateTimeKindName(engine::DateTimeKind kind) {
    switch (kind) {
    case engine::DateTimeKind::Utc:
        return "Utc";
    case engine::DateTimeKind::Local:
        return "Local";
    default:
        return "Unspecified";
    }
}

} // namespace host
