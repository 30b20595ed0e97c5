#pragma once
// PNG files written chunk by chunk for the reader's tests, so every colour type, bit depth and
// interlacing can be made without going through the encoder under test. Samples are given per
// pixel (one to four channel values at the file's bit depth, or a palette index).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <zlib.h>

namespace pngtest {

struct PngLayout {
    int width = 1;
    int height = 1;
    int bitDepth = 8;
    int colourType = 6; ///< 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    bool interlaced = false;
    std::vector<std::array<std::uint8_t, 3>> palette; ///< PLTE entries (colour type 3)
    std::vector<std::uint8_t> transparency;           ///< tRNS bytes as written
    /// The channel values of pixel x, y (y from the top, as files store rows).
    std::function<std::vector<unsigned>(int x, int y)> samples;
};

inline int Channels(int colourType) {
    switch (colourType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    default:
        return 4;
    }
}

inline void Put32(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

inline void Chunk(std::string& out, const char* type, const std::string& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    Put32(out,
          static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

/// The filtered (filter 0) rows of the pixels x0 + i*dx, y0 + j*dy.
inline void AppendRows(const PngLayout& layout, int x0, int y0, int dx, int dy, std::string& raw) {
    const int channels = Channels(layout.colourType);
    for (int y = y0; y < layout.height; y += dy) {
        raw += '\0';
        unsigned acc = 0;
        int bits = 0;
        for (int x = x0; x < layout.width; x += dx) {
            const std::vector<unsigned> s = layout.samples(x, y);
            for (int c = 0; c < channels; ++c) {
                if (layout.bitDepth == 16) {
                    raw += static_cast<char>(s[c] >> 8);
                    raw += static_cast<char>(s[c] & 255);
                } else if (layout.bitDepth == 8) {
                    raw += static_cast<char>(s[c]);
                } else {
                    acc = (acc << layout.bitDepth) | s[c];
                    bits += layout.bitDepth;
                    if (bits == 8) {
                        raw += static_cast<char>(acc);
                        acc = 0;
                        bits = 0;
                    }
                }
            }
        }
        if (bits > 0) raw += static_cast<char>(acc << (8 - bits));
    }
}

inline std::string Build(const PngLayout& layout) {
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    Put32(ihdr, static_cast<std::uint32_t>(layout.width));
    Put32(ihdr, static_cast<std::uint32_t>(layout.height));
    ihdr += static_cast<char>(layout.bitDepth);
    ihdr += static_cast<char>(layout.colourType);
    ihdr += '\0';
    ihdr += '\0';
    ihdr += static_cast<char>(layout.interlaced ? 1 : 0);
    Chunk(out, "IHDR", ihdr);
    if (!layout.palette.empty()) {
        std::string plte;
        for (const auto& c : layout.palette)
            plte.append(reinterpret_cast<const char*>(c.data()), 3);
        Chunk(out, "PLTE", plte);
    }
    if (!layout.transparency.empty()) Chunk(out, "tRNS", std::string(layout.transparency.begin(), layout.transparency.end()));
    std::string raw;
    if (!layout.interlaced) {
        AppendRows(layout, 0, 0, 1, 1, raw);
    } else {
        // Adam7: pass origins and steps; a pass with no pixels has no rows at all.
        const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : passes) {
            if (p[0] >= layout.width || p[1] >= layout.height) continue;
            AppendRows(layout, p[0], p[1], p[2], p[3], raw);
        }
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", "");
    return out;
}

/// A header alone declaring width x height (RGBA 8), with a valid checksum, and no pixel data.
inline std::string HeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    Put32(ihdr, width);
    Put32(ihdr, height);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    Chunk(out, "IHDR", ihdr);
    return out;
}

} // namespace pngtest
