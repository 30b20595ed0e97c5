#pragma once
// Photo mode and the photo album in the host: the "photo mode" and "album" sections of `screen`.

#include <string>

namespace host {

/// "photo mode": open or closed, the viewfinder's anchored and world positions and the photo
/// camera's, the captured picture's size (and whether "share.png" still holds it), the shakes
/// and the cover's alpha. Empty without a photo mode.
std::string PhotoModeSection();
/// "album": open or closed with its record count, the shown rows top to bottom (date, file,
/// picture size or "no picture"), and the pop-up's row. Empty without an album page.
std::string AlbumSection();

} // namespace host
