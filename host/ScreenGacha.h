#pragma once
// The capsule gacha's part of the host: the "gacha" section of `screen` (the machines' balls, the
// badge, the book's current page, the capsule in view) and its event lines (draws, captures).

#include "host/Host.h"

#include <string>

namespace host {

/// "gacha": each machine's ball count; the badge; when the gacha page is open, its page and the
/// slots of the current page (a collected entry by name, an uncollected one as a silhouette); the
/// capsule in view (name, rarity, wriggles left, opened or closed).
std::string GachaSection();

/// "gacha": the event lines, each a change since the last look:
///   gacha draw NUMBER NAME (RARITY)     a capsule was loaded into the view
///   gacha captured NUMBER NAME          a capsule number joined Save.gachaCollected
EventWatch GachaWatch();

} // namespace host
