#pragma once
// The daily prize track's part of the host: the "daily" section of `screen` and its event lines.

#include "host/Host.h"

#include <string>

namespace host {

/// "daily": with the popup shown, the track's day, whether the claim runs, the slider value, each
/// node (owned, next, open) and the claim button (claimable, disabled, look only); otherwise
/// "daily track: hidden". Always the save's next day and base date. Empty without a track.
std::string DailySection();

/// "daily": the event lines, each a change since the last look:
///   daily prize claimed (day 1), next day 2      the save's counter moved
EventWatch DailyWatch();

} // namespace host
