#pragma once
// The engine log: three levels, written to stderr and kept in a ring buffer that the host and the
// tests read. Nothing else of the game logs anywhere.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel {
    Info,
    Warning,
    Error
};

struct LogEntry {
    LogLevel level;
    std::string text;
    long long frame; ///< Time::frameCount when it was logged
};

class Log {
  public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// The newest entries, oldest first (at most Capacity()).
    static std::vector<LogEntry> Entries();
    /// Entries logged after the given sequence number; Sequence() is the number of the next entry.
    static std::vector<LogEntry> EntriesSince(unsigned long long sequence);
    static unsigned long long Sequence();
    static void Clear();
    static std::size_t Capacity() { return 4096; }

    /// stderr echo on or off (the host's script mode prints the log itself; tests keep it quiet).
    static void SetEcho(bool echo);
    static void SetEchoLevel(LogLevel minimum);
    /// One extra listener, for the host's event log. Empty function removes it.
    static void SetListener(std::function<void(const LogEntry&)> listener);
    /// Frame counter source, set by the engine so entries carry their frame.
    static void SetFrameSource(long long (*source)());

    static const char* LevelName(LogLevel level);
};

/// Collects what is logged while it lives, and keeps it off stderr: tests assert on expected errors.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    std::size_t Count(LogLevel level) const;

  private:
    unsigned long long start_;
    bool wasEcho_;
};

} // namespace engine
