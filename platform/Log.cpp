#include "platform/Log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::deque<LogEntry> ring;
    unsigned long long sequence = 0; // number of the next entry ever logged
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
    std::function<void(const LogEntry&)> listener;
    long long (*frameSource)() = nullptr;
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    LogEntry entry{level, std::string(text), s.frameSource ? s.frameSource() : 0};
    if (s.echo && level >= s.echoLevel) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), entry.text.c_str());
    }
    if (s.listener) {
        s.listener(entry);
    }
    s.ring.push_back(std::move(entry));
    ++s.sequence;
    if (s.ring.size() > Capacity()) {
        s.ring.pop_front();
    }
}

std::vector<LogEntry> Log::Entries() {
    const LogState& s = State();
    return {s.ring.begin(), s.ring.end()};
}

std::vector<LogEntry> Log::EntriesSince(unsigned long long sequence) {
    const LogState& s = State();
    const unsigned long long first = s.sequence - s.ring.size();
    std::vector<LogEntry> out;
    for (unsigned long long n = std::max(sequence, first); n < s.sequence; ++n) {
        out.push_back(s.ring[static_cast<std::size_t>(n - first)]);
    }
    return out;
}

unsigned long long Log::Sequence() { return State().sequence; }
void Log::Clear() { State().ring.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetEchoLevel(LogLevel minimum) { State().echoLevel = minimum; }
void Log::SetListener(std::function<void(const LogEntry&)> listener) { State().listener = std::move(listener); }
void Log::SetFrameSource(long long (*source)()) { State().frameSource = source; }

LogCapture::LogCapture() : start_(Log::Sequence()), wasEcho_(State().echo) { Log::SetEcho(false); }
LogCapture::~LogCapture() { Log::SetEcho(wasEcho_); }

std::vector<LogEntry> LogCapture::Entries() const { return Log::EntriesSince(start_); }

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
    for (const LogEntry& e : Entries()) n += e.level == level;
    return n;
}

} // namespace engine
