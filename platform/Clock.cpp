#include "platform/Clock.h"

#include "platform/Log.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <sys/stat.h>

namespace engine {

namespace {

// Wide enough for any sum or product of tick counts we form, so range checks come after the sum.
__extension__ typedef __int128 Wide;

struct ClockState {
    std::mutex mutex;
    bool manual = false;
    std::int64_t manualUtcTicks = 0;
    std::int64_t offsetTicks = 0;
    std::string zone; // as last set; "" = the start-up zone
    bool initialised = false;
    std::optional<std::string> startupTz; // TZ as the process found it (nullopt: unset)
    // The C library's conversion is most of a clock reading, and the zone's rules change only in
    // ApplyTzLocked: the last second converted keeps its offset until then.
    bool offsetKnown = false;
    std::time_t offsetSecond = 0;
    std::int64_t offsetAtSecond = 0;
};

ClockState& State() {
    static ClockState state;
    return state;
}

/// Caller holds the mutex.
void InitLocked(ClockState& s) {
    if (s.initialised) return;
    s.initialised = true;
    if (const char* tz = std::getenv("TZ")) s.startupTz = tz;
    tzset();
}

void ApplyTzLocked(ClockState& s, const std::string& zone) {
    if (!zone.empty())
        setenv("TZ", zone.c_str(), 1);
    else if (s.startupTz)
        setenv("TZ", s.startupTz->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    s.offsetKnown = false;
    s.zone = zone;
}

std::int64_t RealUtcTicks() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

/// Days from 0001-01-01 for any proleptic Gregorian date (years beyond 1..9999 too).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    std::int64_t era = FloorDiv(y, 400);
    std::int64_t yoe = y - era * 400;
    std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306; // 0000-03-01 is day -306
}

/// Local minus UTC in ticks at a UTC instant, by the C library's rules (0 if it cannot tell).
/// Caller holds the mutex.
std::int64_t OffsetAt(std::int64_t utcTicks) {
    std::int64_t seconds = FloorDiv(utcTicks - DateTime::kUnixEpochTicks, TimeSpan::TicksPerSecond);
    std::time_t t = static_cast<std::time_t>(seconds);
    ClockState& s = State();
    if (s.offsetKnown && s.offsetSecond == t) return s.offsetAtSecond;
    std::int64_t offset = 0;
    std::tm tm{};
    if (localtime_r(&t, &tm)) {
        std::int64_t localSeconds = DaysFromCivil(tm.tm_year + 1900LL, tm.tm_mon + 1, tm.tm_mday) * 86400 + tm.tm_hour * 3600 +
                                    tm.tm_min * 60 + tm.tm_sec;
        std::int64_t utcSeconds = FloorDiv(utcTicks, TimeSpan::TicksPerSecond);
        offset = (localSeconds - utcSeconds) * TimeSpan::TicksPerSecond;
    }
    s.offsetKnown = true;
    s.offsetSecond = t;
    s.offsetAtSecond = offset;
    return offset;
}

std::int64_t Clamp(std::int64_t ticks) {
    return ticks < 0 ? 0 : ticks > DateTime::kMaxTicks ? DateTime::kMaxTicks : ticks;
}

std::int64_t LocalToUtcTicks(std::int64_t local) {
    // Zones change their offset at most once within a day, so the offsets a day either side are
    // the only candidates.
    std::int64_t before = OffsetAt(local - TimeSpan::TicksPerDay);
    std::int64_t after = OffsetAt(local + TimeSpan::TicksPerDay);
    bool beforeFits = OffsetAt(local - before) == before;
    bool afterFits = OffsetAt(local - after) == after;
    std::int64_t offset;
    if (beforeFits && afterFits)
        offset = before < after ? before : after; // ambiguous: standard time
    else if (beforeFits)
        offset = before;
    else if (afterFits)
        offset = after;
    else
        offset = before < after ? before : after; // in the gap: the standard offset
    return local - offset;
}

bool ZoneKnown(const std::string& tz) {
    std::string name = tz[0] == ':' ? tz.substr(1) : tz;
    struct stat st {};
    if (!name.empty() && name[0] == '/') return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const char* dir = std::getenv("TZDIR");
    std::string path = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
    if (name.find("..") == std::string::npos && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
    // A POSIX rule ("EST5EDT", "CET-1CEST,M3.5.0,M10.5.0/3"): a name of three or more letters
    // (or <...>) followed by an offset.
    std::size_t i = 0;
    if (tz[0] == '<') {
        i = tz.find('>');
        if (i == std::string::npos) return false;
        ++i;
    } else {
        while (i < tz.size() && ((tz[i] >= 'A' && tz[i] <= 'Z') || (tz[i] >= 'a' && tz[i] <= 'z')))
            ++i;
        if (i < 3) return false;
    }
    if (i < tz.size() && (tz[i] == '+' || tz[i] == '-')) ++i;
    return i < tz.size() && tz[i] >= '0' && tz[i] <= '9';
}

std::int64_t UtcNowTicksLocked(ClockState& s) {
    if (s.manual) return s.manualUtcTicks;
    return Clamp(RealUtcTicks() + s.offsetTicks);
}

} // namespace

DateTime Clock::Now() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    InitLocked(s);
    std::int64_t utc = UtcNowTicksLocked(s);
    return DateTime(Clamp(utc + OffsetAt(utc)), DateTimeKind::Local);
}

DateTime Clock::UtcNow() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    InitLocked(s);
    return DateTime(UtcNowTicksLocked(s), DateTimeKind::Utc);
}

void Clock::UseSystem(TimeSpan offset) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    InitLocked(s);
    s.manual = false;
    s.offsetTicks = offset.Ticks();
}

void Clock::SetManual(DateTime localStart) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    InitLocked(s);
    s.manual = true;
    s.offsetTicks = 0;
    s.manualUtcTicks = localStart.Kind() == DateTimeKind::Utc ? localStart.Ticks() : Clamp(LocalToUtcTicks(localStart.Ticks()));
}

void Clock::Advance(TimeSpan span) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    InitLocked(s);
    if (s.manual) {
        Wide t = static_cast<Wide>(s.manualUtcTicks) + span.Ticks();
        s.manualUtcTicks = t < 0 ? 0 : t > DateTime::kMaxTicks ? DateTime::kMaxTicks : static_cast<std::int64_t>(t);
    } else {
        s.offsetTicks = (TimeSpan(s.offsetTicks) + span).Ticks();
    }
}

bool Clock::IsManual() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    return s.manual;
}

TimeSpan Clock::SystemOffset() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    return TimeSpan(s.manual ? 0 : s.offsetTicks);
}

bool Clock::SetTimeZone(std::string tz) {
    std::string kept;
    {
        ClockState& s = State();
        std::lock_guard lock(s.mutex);
        InitLocked(s);
        if (tz.empty() || ZoneKnown(tz)) {
            ApplyTzLocked(s, tz);
            return true;
        }
        kept = s.zone;
    }
    // Logged outside the lock: a log listener may read the clock.
    Log::Warning("Clock: unknown time zone '" + tz + "' (no such zone file and not a TZ rule); keeping '" + kept + "'");
    return false;
}

std::string Clock::TimeZone() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    return s.zone;
}

DateTime Clock::UtcToLocal(DateTime utc) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    InitLocked(s);
    return DateTime(Clamp(utc.Ticks() + OffsetAt(utc.Ticks())), DateTimeKind::Local);
}

DateTime Clock::LocalToUtc(DateTime local) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    InitLocked(s);
    return DateTime(Clamp(LocalToUtcTicks(local.Ticks())), DateTimeKind::Utc);
}

TimeSpan Clock::UtcOffset(DateTime utc) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    InitLocked(s);
    return TimeSpan(OffsetAt(utc.Ticks()));
}

void Clock::ResetForTests() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    InitLocked(s);
    s.manual = false;
    s.offsetTicks = 0;
    s.manualUtcTicks = 0;
    if (!s.zone.empty()) ApplyTzLocked(s, "");
}

} // namespace engine
