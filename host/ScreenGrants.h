#pragma once
// The grants' part of the host: the "grants" section of `screen` (carrots, pickups in flight, the
// daily popup, the moon card), its event lines, and the network-date answers of `nettime`.

#include "host/Host.h"

#include <string>
#include <utility>
#include <vector>

namespace host {

/// "grants": carrots; the pickups in flight (how many, what they still owe, how many vanish
/// without paying); the daily popup (shown with its day, or hidden); the moon card (none, or its
/// start date with the months waiting for the network date).
std::string GrantsSection();

/// "grants": the event lines, each a change since the last look:
///   carrots 50 -> 100 (+50)          Save.carrots changed (the first line: carrots 50)
///   item +2 Capsule ticket           an inventory count changed (-N for removals)
///   daily prize offered (day 3)      the daily popup came up
///   moon card START (pending N)      the card started, moved or lost its pending months; "moon card none"
EventWatch GrantsWatch();

/// `nettime DATE` / `nettime fail TEXT`: settles the waiting network-date requests. False with
/// `error` set when the text is neither, no NetworkTime is live, or nothing is waiting.
bool AnswerNetworkTime(const std::string& answer, std::string& error);

} // namespace host
