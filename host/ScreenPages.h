#pragma once
// The HUD and the pages on the host's screen and in its event log (host/ScreenPages.cpp).

#include "host/Host.h"

namespace host {

/// "hud": the carrot counter (amount, out, hidden or locked), the side menu (open, closed or
/// locked, with its panel height), the notification dot, the back button, and the music asked for.
std::string HudScreenSection();
/// "open pages": every visible page of the loaded scenes, global pages first in the controller's order
/// (marked "kept on resume" when they survive a return from the background), then the others.
std::string PagesScreenSection();
/// "pages": a line per page that opened or closed since the last look: "page PATH opened|closed".
EventWatch PagesEventWatch();

} // namespace host
