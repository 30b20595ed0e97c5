/*
 * Replaces, reads and tidies up whole files through POSIX calls. A write fills an exclusively
 * created temporary, flushes and closes it, and only then renames it over the target, because the
 * rename is the moment readers start to see the new bytes. Once the temporary exists, a failure up
 * to and including the rename goes through one exit that removes it. The tidying pass finds
 * leftovers by the same name pattern the writer uses.
 */
#include "platform/AtomicFile.h"

#include "platform/FileRead.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

std::string Reason(int err) {
    return std::strerror(err);
}

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// One write call may take fewer bytes than asked, so the loop advances by what was accepted until
// nothing is left. A signal that interrupts the call is retried. On false, errno still holds the
// cause for the caller to report.
bool WriteFully(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

int FsyncRetry(int fd) {
    int r;
    do
        r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    return r;
}

std::string ParentOf(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare name such as "save.json" has no parent part; "." gives the folder calls a path they
    // can open.
    return parent.empty() ? std::string(".") : parent.string();
}

} // namespace

std::string AtomicFile::TemporaryPrefix(const std::string& path) {
    return path + ".tmp-";
}

bool AtomicFile::Write(const std::string& path, std::string_view bytes, std::string* error) {
    if (path.empty() || path.back() == '/') {
        SetError(error, "cannot write '" + path + "': expected a file path");
        return false;
    }
    const std::string dir = ParentOf(path);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        SetError(error, "cannot write " + path + ": creating the folder " + dir + " failed: " + ec.message());
        return false;
    }

    // The temporary lives in the target's folder (a rename is atomic only within one file system)
    // and its name carries the process id and a counter, so concurrent writers never share one.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    // O_EXCL refuses a name that already exists, for instance one left by an earlier process with
    // the same id, and the next counter value is tried. Another error ends the loop at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TemporaryPrefix(path) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        SetError(error, "cannot write " + path + ": creating the temporary file " + temp + " failed: " + Reason(errno));
        return false;
    }

    // The error number comes in as an argument because close and unlink may overwrite errno before
    // the message is built.
    auto fail = [&](const char* step, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        SetError(error, "cannot write " + path + ": " + step + " failed: " + Reason(err));
        return false;
    };
    if (!WriteFully(fd, bytes)) return fail("writing the temporary file", errno);
    if (FsyncRetry(fd) != 0) return fail("flushing the temporary file", errno);
    int closeResult = ::close(fd);
    // Marks the descriptor as gone, so that a later failure does not close it a second time.
    fd = -1;
    if (closeResult != 0 && errno != EINTR) return fail("closing the temporary file", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("renaming the temporary file over it", errno);

    // The new contents are in place now; flushing the folder makes the rename durable. A failure
    // here cannot be undone and some file systems cannot flush a folder at all, so it is not an error.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        FsyncRetry(dfd);
        ::close(dfd);
    }
    return true;
}

bool AtomicFile::ReadAll(const std::string& path, std::string& out, std::string* error) {
    std::string problem;
    if (ReadRegularFile(path, kMaxReadBytes, "a player-data file", out, problem) == FileReadStatus::Ok) return true;
    SetError(error, "cannot read " + path + ": " + problem);
    return false;
}

int AtomicFile::RemoveStaleTemporaries(const std::string& path) {
    const std::filesystem::path target(path);
    // Folder entries are compared by name alone, so this uses the file name without its folder.
    // The ending must stay equal to the one in TemporaryPrefix.
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    std::filesystem::directory_iterator it(ParentOf(path), ec), end;
    int removed = 0;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code rec;
            if (std::filesystem::remove(it->path(), rec)) ++removed;
        }
    }
    return removed;
}

} // namespace engine
