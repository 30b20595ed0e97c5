// Feeds bytes to the PNG reader: album photos sit in the player's data folder and could hold
// anything. A refusal must say why and name the source; a picture it accepts must have the size
// its header declares, and encode and read back to the same pixels.

#include "fuzz/FuzzSupport.h"
#include "platform/Png.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)fuzz::Input(data, size);
    const std::span<const std::uint8_t> bytes(data, size);
    engine::PngPixels pixels;
    std::string error;
    const auto declared = engine::Png::ReadSize(bytes, "fuzz.png");
    if (!engine::Png::Decode(bytes, "fuzz.png", pixels, &error)) {
        if (error.rfind("fuzz.png: ", 0) != 0) fuzz::Fail("a refusal that does not name the source", error);
        return 0;
    }
    if (!declared || declared->width != pixels.width || declared->height != pixels.height)
        fuzz::Fail("the picture's size is not the header's");
    if (pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4u)
        fuzz::Fail("the pixel buffer does not match the size");
    std::string written;
    if (!engine::Png::Encode(pixels.width, pixels.height, pixels.rgba, written, &error)) fuzz::Fail("re-encoding failed", error);
    engine::PngPixels again;
    if (!engine::Png::Decode({reinterpret_cast<const std::uint8_t*>(written.data()), written.size()}, "again.png", again,
                             &error) ||
        again.rgba != pixels.rgba)
        fuzz::Fail("the round trip changed the pixels", error);
    return 0;
}
