#pragma once
// The device clock: what the game reads as "now". Two modes: the machine's real time plus an
// offset (the interactive host), or a manual clock that moves only when told (scripts and tests;
// the script host advances it by each frame's delta). Local time comes from the C library's zone
// rules, from the system or from TZ, so daylight saving changes behave as on a device.
//
// The clock keeps a UTC instant; local time is derived from it. Changing the zone therefore moves
// the local reading, as travelling with a phone does.

#include "platform/DateTime.h"

#include <string>

namespace engine {

class Clock {
  public:
    /// Local time, kind Local.
    static DateTime Now();
    /// UTC, kind Utc.
    static DateTime UtcNow();
    /// Midnight of Now(), kind Local.
    static DateTime Today() { return Now().Date(); }

    /// Real time plus an offset (which may be negative).
    static void UseSystem(TimeSpan offset = {});
    /// A clock standing at a local wall time (a Utc-kind argument is taken as the instant itself).
    /// A wall time that falls in a daylight-saving gap is read with the standard offset.
    static void SetManual(DateTime localStart);
    /// Moves the manual clock; in system mode it adds to the offset.
    static void Advance(TimeSpan span);
    static bool IsManual();
    /// The offset over real time in system mode (zero in manual mode).
    static TimeSpan SystemOffset();

    /// Sets the zone as TZ does ("Europe/Berlin", "UTC", "CET-1CEST,M3.5.0,M10.5.0/3"); empty
    /// restores the zone the process started with. An unknown zone name is refused with a
    /// warning and the zone stays as it was.
    static bool SetTimeZone(std::string tz);
    /// The zone last set ("" for the process's own).
    static std::string TimeZone();

    /// Conversions by the current zone's rules. Results clamp to 0001..9999.
    static DateTime UtcToLocal(DateTime utc);
    /// An ambiguous wall time (the hour repeated when daylight saving ends) reads as standard
    /// time, a wall time in the gap when it starts with the offset from before the gap.
    static DateTime LocalToUtc(DateTime local);
    /// Local minus UTC at the given UTC instant.
    static TimeSpan UtcOffset(DateTime utc);

    /// Back to system mode, zero offset, the start-up zone.
    static void ResetForTests();
};

} // namespace engine
