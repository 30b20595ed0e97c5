#pragma once
// Whole-file reads of the player's data and of content that do not trust what lies at the path. A
// named pipe in a file's place would hold a plain open until some writer came, and a device or a
// huge file would be read without end: the path is opened without waiting, the opened descriptor
// (not the path, which may change meanwhile) must be a regular file no larger than the caller's
// bound, and only then is it read. Every reader of player data and content goes through here.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class FileReadStatus {
    Ok,
    OpenFailed, ///< missing, no permission, a socket ...
    NotRegular, ///< a folder, a named pipe, a device
    TooLarge,   ///< more bytes than the caller's bound
    ReadFailed, ///< the system failed a read
};

/// Reads the whole regular file at `path` into `out` (left unchanged on failure). `what` names the
/// kind of file for the size message ("a preferences store"). On failure sets `problem` to why,
/// without the path: the system's reason ("No such file or directory"), "expected a regular file,
/// found a named pipe", or "it holds 300 bytes, more than the 200 a preferences store may".
FileReadStatus ReadRegularFile(const std::string& path, std::uint64_t maxBytes, std::string_view what, std::string& out,
                               std::string& problem);

} // namespace engine
