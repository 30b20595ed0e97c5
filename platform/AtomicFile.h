#pragma once
// Whole-file writes that a crash cannot tear: the bytes go to a temporary file beside the target,
// are flushed to the disk, and the temporary is renamed over the target, after which the folder is
// flushed so the rename itself survives a power cut. A reader therefore sees either the old file
// or the new one, complete. Every file that holds the player's data is written this way.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
  public:
    /// Replaces (or creates) the file at `path` with `bytes`, creating missing parent folders. On
    /// failure returns false, fills `error` (when given) with the path, the failed step and the
    /// system's reason, leaves any old file untouched and removes the temporary. Nothing is logged:
    /// the caller decides how bad a failure is.
    static bool Write(const std::string& path, std::string_view bytes, std::string* error = nullptr);

    /// Player-data files are small; a larger one is not ours and must not exhaust memory.
    static constexpr std::uint64_t kMaxReadBytes = std::uint64_t{256} << 20;

    /// Reads the whole file into `out` (see ReadRegularFile: a named pipe does not block it). False
    /// (with `error`) when it is missing, not a regular file, larger than kMaxReadBytes or
    /// unreadable; `out` is then unchanged.
    static bool ReadAll(const std::string& path, std::string& out, std::string* error = nullptr);

    /// Deletes temporaries that an interrupted Write to `path` left beside it (a process killed
    /// between creating and renaming one). Call only while no other process writes that file, such
    /// as when the owner loads it at start. Returns how many were removed.
    static int RemoveStaleTemporaries(const std::string& path);

    /// The name prefix of the temporaries Write makes for `path` ("<path>.tmp-").
    static std::string TemporaryPrefix(const std::string& path);
};

} // namespace engine
