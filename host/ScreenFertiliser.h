#pragma once
// The fertiliser's part of the host: the "fertiliser" section of `screen`.

#include <string>

namespace host {

/// "fertiliser": the bags and the crop's stars, the HUD (bags, label, empty picture), the HUD
/// button's picture, the panel (layout, buttons, counts, notices), the advert notices and the free
/// carrots offer, and the bait button with its countdown. Empty without any of them.
std::string FertiliserSection();

} // namespace host
