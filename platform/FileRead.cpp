#include "platform/FileRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "another kind of file";
}

std::string SizeProblem(std::uint64_t size, std::uint64_t maxBytes, std::string_view what) {
    return "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " " + std::string(what) +
           " may";
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

FileReadStatus ReadRegularFile(const std::string& path, std::uint64_t maxBytes, std::string_view what, std::string& out,
                               std::string& problem) {
    Descriptor file;
    // O_NONBLOCK: opening a named pipe for reading otherwise waits for a writer. Reads of a regular
    // file ignore the flag.
    do
        file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (file.fd < 0 && errno == EINTR);
    if (file.fd < 0) {
        problem = std::strerror(errno);
        return FileReadStatus::OpenFailed;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) {
        problem = std::strerror(errno);
        return FileReadStatus::OpenFailed;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = std::string("expected a regular file, found ") + KindOf(st.st_mode);
        return FileReadStatus::NotRegular;
    }
    const std::uint64_t size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    if (size > maxBytes) {
        problem = SizeProblem(size, maxBytes, what);
        return FileReadStatus::TooLarge;
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            problem = std::strerror(errno);
            return FileReadStatus::ReadFailed;
        }
        if (n == 0) break;
        data.append(buf, static_cast<std::size_t>(n));
        // The file may grow while it is read: the bound holds for what is read, not only for the size.
        if (data.size() > maxBytes) {
            problem = SizeProblem(data.size(), maxBytes, what);
            return FileReadStatus::TooLarge;
        }
    }
    out = std::move(data);
    return FileReadStatus::Ok;
}

} // namespace engine
