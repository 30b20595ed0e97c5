#pragma once
// The `screen` section and the event log of the fade overlay and the world camera.

#include "host/Host.h"

namespace host {

/// "camera": the fade status (with the overlay's alpha and whether it blocks input), then the
/// camera's x, mode and sub-location, and whether a drag or inertia moves it.
std::string CameraScreenSection();

/// "fade White -> FadeToBlack" each time the overlay's status changed since the last look (the
/// first look: "fade White"). A transition that starts and ends between two looks is not seen.
EventSource CameraEventSource();

} // namespace host
