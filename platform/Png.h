#pragma once
// PNG files through libpng. Every valid PNG (palette, grey, grey with alpha, RGB, RGBA, 1 to 16
// bits, interlaced, with a transparency chunk) decodes to 8-bit RGBA. Outside input is checked
// before anything large is allocated: the declared size must pass Texture's limits, and a damaged
// file (bad signature, bad chunk, truncated data, bad checksum) is refused with an error naming
// the source, never a crash. Encoding writes 8-bit RGBA, not interlaced.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

/// The size a PNG header declares.
struct PngSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PngSize&) const = default;
};

/// Decoded pixels: width x height x 4 bytes, top row first.
struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class Png {
  public:
    /// Decodes `bytes` to RGBA. `source` names the input in errors (a file path, "share.png").
    /// On failure returns false, fills `error` with the source and the reason ("photo.png: not a
    /// PNG file (bad signature)"), and leaves `out` unchanged.
    static bool Decode(std::span<const std::uint8_t> bytes, std::string_view source, PngPixels& out,
                       std::string* error = nullptr);
    /// Decodes into a new texture named `source`; null (with `error`) on failure.
    static std::shared_ptr<Texture> DecodeTexture(std::span<const std::uint8_t> bytes, std::string_view source,
                                                  std::string* error = nullptr);
    /// The header's declared size, without decoding the pixels; none (with `error`) for a damaged
    /// header or a size Texture refuses.
    static std::optional<PngSize> ReadSize(std::span<const std::uint8_t> bytes, std::string_view source,
                                           std::string* error = nullptr);

    /// Encodes width x height RGBA pixels (top row first) as a PNG file's bytes. False (with
    /// `error`) for a size Texture refuses or a byte count that does not match.
    static bool Encode(int width, int height, std::span<const std::uint8_t> rgba, std::string& out, std::string* error = nullptr);
    static bool EncodeTexture(const Texture& texture, std::string& out, std::string* error = nullptr);

    // files
    /// Reads and decodes a PNG file into a texture named by its path; null (with `error` naming
    /// the path) when it is missing, unreadable, larger than AtomicFile::kMaxReadBytes or damaged.
    static std::shared_ptr<Texture> LoadFile(const std::string& path, std::string* error = nullptr);
    /// The declared size of a PNG file, reading only its start.
    static std::optional<PngSize> ReadFileSize(const std::string& path, std::string* error = nullptr);
    /// Encodes and writes the texture with AtomicFile (a crash leaves the old file or the new).
    static bool SaveFile(const Texture& texture, const std::string& path, std::string* error = nullptr);
};

} // namespace engine
