/*
 * Checks PNG reading and writing, from bytes in memory up to files on disk. Test files are built
 * from a small description of the layout plus a function giving each sample, then decoded and
 * compared pixel by pixel with a second function that states the expected RGBA. Encoding is
 * checked by decoding the result again. Inputs that are damaged or declare absurd sizes must fail
 * with an error that starts with the source name, and must leave the output untouched.
 */
#include "platform/Png.h"

#include "platform/Texture.h"
#include "support/GameFixture.h"
#include "support/PngFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using engine::Png;
using engine::PngPixels;
using pngtest::PngLayout;

// A view, not a copy: the string must outlive the span. Passing data and size keeps zero bytes
// inside the file from ending it early.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Rows run from the top, four bytes per pixel without padding: at width 5, pixel (2, 1) starts at
// (1 * 5 + 2) * 4 = 28. Nothing is range-checked, so the caller compares the buffer size first.
std::array<std::uint8_t, 4> PixelAt(const PngPixels& p, int x, int yFromTop) {
    const std::size_t i = (static_cast<std::size_t>(yFromTop) * p.width + x) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]};
}

using Rgba = std::array<std::uint8_t, 4>;

struct FormatCase {
    const char* name;
    PngLayout layout;
    // States the result from x and y alone, with y counted from the top, so the expected value
    // does not depend on the decoder.
    std::function<Rgba(int x, int y)> expected;
};

TEST(PngTest, EveryFormatReadsAsRgba) {
    const std::vector<std::array<std::uint8_t, 3>> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};
    auto grey = [](int x, int y) { return static_cast<unsigned>((x * 40 + y * 10) & 255); };
    const FormatCase cases[] = {
        {"grey 8",
         {.width = 5,
          .height = 3,
          .bitDepth = 8,
          .colourType = 0,
          .samples = [&](int x, int y) { return std::vector<unsigned>{grey(x, y)}; }},
         [&](int x, int y) {
             return Rgba{std::uint8_t(grey(x, y)), std::uint8_t(grey(x, y)), std::uint8_t(grey(x, y)), 255};
         }},
        {"grey 1",
         {.width = 11,
          .height = 3,
          .bitDepth = 1,
          .colourType = 0,
          .samples = [](int x, int y) { return std::vector<unsigned>{static_cast<unsigned>((x + y) & 1)}; }},
         [](int x, int y) {
             // A 1-bit sample is stretched to the full range, so 1 becomes 255. At width 11 a row
             // takes two bytes with 5 bits unused, and the next row must start on a fresh byte.
             const std::uint8_t v = ((x + y) & 1) ? 255 : 0;
             return Rgba{v, v, v, 255};
         }},
        {"grey 16",
         {.width = 4,
          .height = 2,
          .bitDepth = 16,
          .colourType = 0,
          .samples = [&](int x, int y) { return std::vector<unsigned>{grey(x, y) * 257u}; }},
         [&](int x, int y) {
             // Multiplying by 257 repeats the byte: 130 becomes 33410, or 0x8282. Taking the high
             // byte and dividing by 257 both give 130 back, so the case does not depend on the way
             // of reducing.
             return Rgba{std::uint8_t(grey(x, y)), std::uint8_t(grey(x, y)), std::uint8_t(grey(x, y)), 255};
         }},
        {"grey + alpha",
         {.width = 3,
          .height = 3,
          .bitDepth = 8,
          .colourType = 4,
          .samples =
              [](int x, int y) {
                  return std::vector<unsigned>{static_cast<unsigned>(x * 100), static_cast<unsigned>(y * 100 + 55)};
              }},
         [](int x, int y) {
             const std::uint8_t v = std::uint8_t(x * 100);
             return Rgba{v, v, v, std::uint8_t(y * 100 + 55)};
         }},
        {"rgb 8",
         {.width = 4,
          .height = 4,
          .bitDepth = 8,
          .colourType = 2,
          .samples =
              [](int x, int y) {
                  return std::vector<unsigned>{static_cast<unsigned>(x * 30), static_cast<unsigned>(y * 30), 128u};
              }},
         [](int x, int y) {
             return Rgba{std::uint8_t(x * 30), std::uint8_t(y * 30), 128, 255};
         }},
        {"rgba 8",
         {.width = 4,
          .height = 2,
          .bitDepth = 8,
          .colourType = 6,
          .samples =
              [](int x, int y) {
                  return std::vector<unsigned>{200u, static_cast<unsigned>(y * 60), 7u, static_cast<unsigned>(x * 50 + 5)};
              }},
         [](int x, int y) {
             // Alpha runs from 5 to 155 while red stays 200, so colours multiplied by alpha would
             // show up.
             return Rgba{200, std::uint8_t(y * 60), 7, std::uint8_t(x * 50 + 5)};
         }},
        {"palette 8 with transparency",
         {.width = 4,
          .height = 2,
          .bitDepth = 8,
          .colourType = 3,
          .palette = palette,
          .transparency = {255, 128},
          .samples = [](int x, int y) { return std::vector<unsigned>{static_cast<unsigned>((x + y) % 4)}; }},
         [&](int x, int y) {
             const int i = (x + y) % 4;
             // The transparency list covers the first two of four palette entries; those beyond
             // its end are opaque, so index 1 alone gives 128.
             return Rgba{palette[i][0], palette[i][1], palette[i][2], std::uint8_t(i == 1 ? 128 : 255)};
         }},
        {"palette 2",
         {.width = 9,
          .height = 2,
          .bitDepth = 2,
          .colourType = 3,
          .palette = palette,
          .samples = [](int x, int) { return std::vector<unsigned>{static_cast<unsigned>(x % 4)}; }},
         [&](int x, int) {
             const int i = x % 4;
             return Rgba{palette[i][0], palette[i][1], palette[i][2], 255};
         }},
        {"rgba 8 interlaced",
         {.width = 13,
          .height = 9,
          .bitDepth = 8,
          .colourType = 6,
          .interlaced = true,
          .samples =
              [](int x, int y) {
                  return std::vector<unsigned>{static_cast<unsigned>(x * 19), static_cast<unsigned>(y * 27), 3u,
                                               static_cast<unsigned>(255 - x)};
              }},
         [](int x, int y) {
             // Red depends on x and green on y without wrapping (12 * 19 = 228, 8 * 27 = 216), so
             // a pixel put in the wrong place by an interlace pass is noticed. Neither side is a
             // multiple of 8, which leaves the 8 x 8 interlace pattern incomplete at the right and
             // bottom.
             return Rgba{std::uint8_t(x * 19), std::uint8_t(y * 27), 3, std::uint8_t(255 - x)};
         }},
        {"rgb 16 interlaced",
         {.width = 6,
          .height = 5,
          .bitDepth = 16,
          .colourType = 2,
          .interlaced = true,
          .samples =
              [](int x, int y) {
                  return std::vector<unsigned>{x * 40u * 257u, y * 50u * 257u, 65535u};
              }},
         [](int x, int y) {
             return Rgba{std::uint8_t(x * 40), std::uint8_t(y * 50), 255, 255};
         }},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = pngtest::Build(c.layout);
        PngPixels pixels;
        std::string error;
        ASSERT_TRUE(Png::Decode(Bytes(file), c.name, pixels, &error)) << error;
        ASSERT_EQ(pixels.width, c.layout.width);
        ASSERT_EQ(pixels.height, c.layout.height);
        // These checks have to stop the test, as PixelAt would read past the end of a shorter
        // buffer.
        ASSERT_EQ(pixels.rgba.size(), std::size_t(c.layout.width * c.layout.height * 4));
        for (int y = 0; y < c.layout.height; ++y)
            for (int x = 0; x < c.layout.width; ++x)
                ASSERT_EQ(PixelAt(pixels, x, y), c.expected(x, y)) << "pixel " << x << ", " << y;
    }
}

TEST(PngTest, EncodeThenDecodeGivesTheSamePixels) {
    auto texture = engine::Texture::Create(7, 5, "round");
    ASSERT_TRUE(texture);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            texture->SetPixel(x, y, {std::uint8_t(x * 30), std::uint8_t(y * 40), std::uint8_t(x + y), std::uint8_t(255 - x * y)});
    std::string file, error;
    ASSERT_TRUE(Png::EncodeTexture(*texture, file, &error)) << error;
    auto back = Png::DecodeTexture(Bytes(file), "round.png", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), 7);
    EXPECT_EQ(back->height(), 5);
    // The four-iterator form also fails when the lengths differ.
    EXPECT_TRUE(std::equal(texture->rgba().begin(), texture->rgba().end(), back->rgba().begin(), back->rgba().end()));
    // One value worked by hand from the formula above: x 6 and y 0 give 6 * 30 = 180, 0, 6 + 0 = 6
    // and 255 - 0 = 255.
    EXPECT_EQ(back->GetPixel(6, 0), (engine::Color32{180, 0, 6, 255}));
    EXPECT_EQ(*Png::ReadSize(Bytes(file), "round.png"), (engine::PngSize{7, 5}));
}

struct BadCase {
    const char* name;
    std::string bytes;
    const char* reason; ///< a part of the error text
};

TEST(PngTest, DamagedFilesAndAbsurdSizesAreRefusedWithTheSourceNamed) {
    const std::string good =
        pngtest::Build({.width = 8, .height = 8, .bitDepth = 8, .colourType = 2, .samples = [](int x, int y) {
                            return std::vector<unsigned>{static_cast<unsigned>(x * 9), static_cast<unsigned>(y * 9), 1u};
                        }});
    std::string badCrc = good;
    // The signature (8 bytes), chunk length (4), chunk type (4) and header data (13) come first,
    // so the checksum starts at offset 29.
    badCrc[29] ^= 0x55; // the IHDR checksum
    std::string badData = good;
    // Twenty bytes from the end steps back over the 12-byte closing chunk and the 4-byte checksum
    // before it.
    badData[good.size() - 20] ^= 0x7f; // inside the compressed pixels
    // The oversized headers fail for different reasons. 4000000000 does not fit a signed 32-bit
    // integer; 16384 x 16384 has 268435456 pixels, 1 GiB as RGBA; 4000 x 4000 is refused because
    // 33 bytes cannot hold its data. The 20-byte cut ends after the width, before the height.
    const BadCase cases[] = {
        {"empty", "", "not a PNG file"},
        {"not a PNG", "GIF89a not a picture at all", "not a PNG file"},
        {"truncated header", good.substr(0, 20), "truncated header"},
        {"header checksum", badCrc, "checksum"},
        {"truncated pixels", good.substr(0, good.size() - 30), "damaged PNG"},
        {"damaged pixels", badData, "damaged PNG"},
        {"100000 x 100000", pngtest::HeaderOnly(100000, 100000), "declared size 100000 x 100000 refused"},
        {"4000000000 wide", pngtest::HeaderOnly(4000000000u, 1), "refused"},
        {"4000 x 4000 in 33 bytes", pngtest::HeaderOnly(4000, 4000), "cannot hold 4000 x 4000 pixels"},
        {"zero height", pngtest::HeaderOnly(10, 0), "refused"},
        {"16384 x 16384 (too many pixels)", pngtest::HeaderOnly(16384, 16384), "refused"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        PngPixels pixels;
        // A marker that no case declares as its width, so a write to it on failure is seen.
        pixels.width = 99;
        std::string error;
        EXPECT_FALSE(Png::Decode(Bytes(c.bytes), "album/bad.png", pixels, &error));
        EXPECT_EQ(pixels.width, 99) << "the output is left as it was";
        EXPECT_EQ(error.rfind("album/bad.png: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(Png::DecodeTexture(Bytes(c.bytes), "album/bad.png"), nullptr);
    }
}

class PngFileTest : public gametest::GameFixture {};

TEST_F(PngFileTest, FilesAreWrittenWholeAndErrorsNameThePath) {
    auto texture = engine::Texture::Create(3, 2, "file");
    texture->Fill({1, 2, 3, 4});
    const std::string path = (TempDir() / "SaveImage" / "2026-03-01 01:05:09.png").string();
    std::string error;
    ASSERT_TRUE(Png::SaveFile(*texture, path, &error)) << error;
    // The test does not make the folder itself, so SaveFile has to; a single entry means no
    // temporary file is left beside the picture.
    EXPECT_EQ(gametest::EntryNames(TempDir() / "SaveImage"), std::vector<std::string>{"2026-03-01 01:05:09.png"});
    auto back = Png::LoadFile(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->name(), path);
    EXPECT_EQ(back->GetPixel(2, 1), (engine::Color32{1, 2, 3, 4}));
    EXPECT_EQ(*Png::ReadFileSize(path), (engine::PngSize{3, 2}));

    const std::string missing = (TempDir() / "none.png").string();
    EXPECT_EQ(Png::LoadFile(missing, &error), nullptr);
    EXPECT_EQ(error.rfind(missing + ": cannot read", 0), 0u) << error;
    EXPECT_EQ(Png::LoadFile(TempDir().string(), &error), nullptr) << "a folder is not a picture";
    EXPECT_NE(error.find(TempDir().string()), std::string::npos) << error;

    // A destroyed texture can still be passed to SaveFile, which must report it without disturbing
    // the file already at path; the last line loads the earlier picture to prove that.
    texture->Destroy();
    EXPECT_FALSE(Png::SaveFile(*texture, path, &error));
    EXPECT_NE(error.find("destroyed"), std::string::npos) << error;
    EXPECT_TRUE(Png::LoadFile(path)) << "a failed save keeps the old file";
}

} // namespace
