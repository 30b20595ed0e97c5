#pragma once
// The shops' part of the host: the "shops" section of `screen` (each open shop's stalls and the
// item popup) and its event lines (deals, stalls sold, the popup's views, recycling).

#include "host/Host.h"

#include <string>

namespace host {

/// "shops": for each open shop page, its stalls (item, price, bundle, sold) and its stock's age;
/// the item popup when shown (item, price, buttons, quantity). Empty when neither is up.
std::string ShopsSection();

/// "shops": the event lines, each a change since the last look:
///   deal Zuvi's Shop: A, B, (empty)     a shop's record was dealt (first look: "stock ...")
///   sold Zuvi's Shop stall 2: A          a stall became sold
///   popup ITEM (buy|sell|info) / popup closed
///   recyclables 0 -> 2
EventWatch ShopsWatch();

} // namespace host
