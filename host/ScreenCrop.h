#pragma once
// The crop's part of the host: the "crop" section of `screen`.

#include <string>

namespace host {

/// "crop": the home crop's stage (minutes grown, ready or not), picture, lit stars, collider, timer
/// text and open panel; the free-carrots button's state and countdown. Empty without a crop.
std::string CropSection();

} // namespace host
