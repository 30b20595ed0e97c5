#include "platform/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

/// The ring: a fixed circle of entries once full, so a new entry reuses the text buffer of the one
/// it replaces instead of freeing one string and allocating another.
struct LogState {
    std::vector<LogEntry> ring;
    std::size_t head = 0;            // index of the oldest entry once the ring is full
    unsigned long long sequence = 0; // number of the next entry ever logged
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
    std::function<void(const LogEntry&)> listener;
    long long (*frameSource)() = nullptr;
    LogEntry scratch{LogLevel::Info, {}, 0}; // the entry being written, when no write is under way
    int writing = 0;

    std::size_t Size() const { return ring.size(); }
    /// The i-th entry, oldest first.
    const LogEntry& At(std::size_t i) const {
        const std::size_t at = head + i;
        return ring[at < ring.size() ? at : at - ring.size()];
    }
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // A listener that logs writes its own entry; only the outermost write borrows the scratch one.
    LogEntry local{level, {}, 0};
    LogEntry& entry = s.writing == 0 ? s.scratch : local;
    ++s.writing;
    entry.level = level;
    entry.text.assign(text);
    entry.frame = s.frameSource ? s.frameSource() : 0;
    if (s.echo && level >= s.echoLevel) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), entry.text.c_str());
    }
    if (s.listener) {
        s.listener(entry);
    }
    --s.writing;
    if (s.ring.size() < Capacity()) {
        s.ring.push_back(std::move(entry));
    } else {
        // Swapped rather than moved: the replaced entry's buffer serves the next write.
        LogEntry& oldest = s.ring[s.head];
        std::swap(oldest.text, entry.text);
        oldest.level = entry.level;
        oldest.frame = entry.frame;
        s.head = s.head + 1 == s.ring.size() ? 0 : s.head + 1;
    }
    ++s.sequence;
}

std::vector<LogEntry> Log::Entries() {
    const LogState& s = State();
    std::vector<LogEntry> out;
    out.reserve(s.Size());
    for (std::size_t i = 0; i < s.Size(); ++i) {
        out.push_back(s.At(i));
    }
    return out;
}

std::vector<LogEntry> Log::EntriesSince(unsigned long long sequence) {
    const LogState& s = State();
    const unsigned long long first = s.sequence - s.Size();
    std::vector<LogEntry> out;
    for (unsigned long long n = std::max(sequence, first); n < s.sequence; ++n) {
        out.push_back(s.At(static_cast<std::size_t>(n - first)));
    }
    return out;
}

unsigned long long Log::Sequence() {
    return State().sequence;
}
void Log::Clear() {
    LogState& s = State();
    s.ring.clear();
    s.head = 0;
}
void Log::SetEcho(bool echo) {
    State().echo = echo;
}
void Log::SetEchoLevel(LogLevel minimum) {
    State().echoLevel = minimum;
}
void Log::SetListener(std::function<void(const LogEntry&)> listener) {
    State().listener = std::move(listener);
}
void Log::SetFrameSource(long long (*source)()) {
    State().frameSource = source;
}

LogCapture::LogCapture() : start_(Log::Sequence()), wasEcho_(State().echo) {
    Log::SetEcho(false);
}
LogCapture::~LogCapture() {
    Log::SetEcho(wasEcho_);
}

std::vector<LogEntry> LogCapture::Entries() const {
    return Log::EntriesSince(start_);
}

bool LogCapture::Contains(std::string_view text) const {
    for (const LogEntry& e : Entries()) {
        if (e.text.find(text) != std::string::npos) return true;
    }
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const LogEntry& e : Entries()) {
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    }
    return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::size_t n = 0;
    for (const LogEntry& e : Entries())
        n += e.level == level;
    return n;
}

} // namespace engine
