#pragma once
// Fishing's part of the host: the "fishing" section of `screen` (each spot, the new-fish banner,
// fish in flight, the fish book's page) and the "fishing" event lines (catches).

#include "host/Host.h"

#include <string>

namespace host {

/// "fishing": per spot its bite value, garbage value and state (idle, biting with seconds left,
/// catching), and its table (item, rarity, caught or not); the banner when shown; the count of fish in flight;
/// the fish book (closed, or its page and the three entries). Empty without spots or a book.
std::string FishingSection();

/// "fishing": one line per landed fish, from the game's log:
///   catch World/...: Trout (Uncommon, drawn Common), first catch
EventWatch FishingWatch();

} // namespace host
