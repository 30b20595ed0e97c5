#pragma once
// The publisher's part of the host's event log: analytics events and rewarded-video answers.

#include "host/Host.h"

namespace host {

/// "analytics": one line per event recorded since the last look:
///   analytics tutorial_step {"id":"Tutorial","step":9}
EventWatch AnalyticsWatch();

/// "videos": one line per rewarded-video request answered since the last look:
///   video ShowRewardedAds -> Finished
EventWatch VideosWatch();

} // namespace host
