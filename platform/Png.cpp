/*
 * Turns PNG bytes into 8-bit RGBA pixels or textures and back, on top of libpng. Each decoding
 * path starts in CheckHeader, which vets the first 33 bytes without libpng; Decode then weighs the
 * declared size against the file's length, allocates the pixels and lets ReadRgba fill them. A
 * ReadState carries the input position and the failure text across libpng's callbacks, whose
 * errors come back by longjmp and leave Decode as a false result. Encoding goes through libpng's
 * simplified png_image interface instead. The file functions wrap these in-memory ones, with the
 * path as the source name in errors.
 */
#include "platform/Png.h"

#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/Texture.h"

#include <cstdio>
#include <cstring>
#include <png.h>
#include <zlib.h>

namespace engine {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Reads four bytes, most significant first, as PNG stores its integers: 00 00 01 00 gives 256.
// Each byte is widened before its shift, so a top byte of 0x80 or more does not land in the sign
// bit of an int. The caller makes sure that four bytes are there.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

void SetError(std::string* error, std::string_view source, std::string_view reason) {
    if (error) *error = std::string(source) + ": " + std::string(reason);
}

/// Checks the signature and the IHDR chunk (length, type, checksum, size limits) by hand, so a
/// refused size never reaches libpng or an allocation.
std::optional<PngSize> CheckHeader(std::span<const std::uint8_t> bytes, std::string_view source, std::string* error) {
    // The length is tested first, so memcmp never reads past a shorter input.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        SetError(error, source, "not a PNG file (bad signature)");
        return std::nullopt;
    }
    // 8 signature + 4 length + 4 type + 13 data + 4 checksum.
    if (bytes.size() < 33) {
        SetError(error, source, "damaged PNG (truncated header at offset " + std::to_string(bytes.size()) + ")");
        return std::nullopt;
    }
    // From here offsets count from the chunk's length field: type at +4, width at +8, height at
    // +12, checksum at +21.
    const std::uint8_t* chunk = bytes.data() + 8;
    if (BigEndian32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) {
        SetError(error, source, "damaged PNG (expected a 13-byte IHDR chunk at offset 8)");
        return std::nullopt;
    }
    // A PNG chunk's checksum covers its type and data but not its length, hence 4 + 13 = 17 bytes
    // from the type on.
    const auto crc = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), chunk + 4, 17));
    if (crc != BigEndian32(chunk + 21)) {
        SetError(error, source, "damaged PNG (IHDR checksum mismatch at offset 29)");
        return std::nullopt;
    }
    const std::uint32_t width = BigEndian32(chunk + 8);
    const std::uint32_t height = BigEndian32(chunk + 12);
    std::string why;
    // The sides are compared as unsigned before the casts to int: a declared width of 0x80000000
    // is refused here, where a cast first would have made it negative. SizeAllowed then sees two
    // values that fit an int.
    if (width > static_cast<std::uint32_t>(Texture::kMaxSide) || height > static_cast<std::uint32_t>(Texture::kMaxSide) ||
        !Texture::SizeAllowed(static_cast<int>(width), static_cast<int>(height), &why)) {
        SetError(error, source,
                 "declared size " + std::to_string(width) + " x " + std::to_string(height) + " refused (expected 1.." +
                     std::to_string(Texture::kMaxSide) + " on each side and at most " + std::to_string(Texture::kMaxPixels) +
                     " pixels)");
        return std::nullopt;
    }
    return PngSize{static_cast<int>(width), static_cast<int>(height)};
}

/// The bytes libpng reads from, and where a failure's message goes. Plain data only: libpng
/// reports errors by longjmp, which must not cross anything with a destructor.
struct ReadState {
    const std::uint8_t* data;
    std::size_t size;
    // Stays at or below size; ReadBytes relies on that when it subtracts.
    std::size_t pos;
    char message[160];
};

// libpng's read callback: hands out the next `length` bytes in full or ends the decoding.
// png_error does not return, so a short input never reaches the memcpy.
void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    // Compares with what is left rather than adding length to pos, since that sum could wrap
    // around.
    if (length > state->size - state->pos) {
        std::snprintf(state->message, sizeof state->message, "truncated at offset %zu", state->size);
        png_error(png, state->message);
    }
    std::memcpy(out, state->data + state->pos, length);
    state->pos += length;
}

// libpng's error callback, which must not return. It saves the message in the ReadState and jumps
// to the setjmp in ReadRgba.
void OnError(png_structp png, png_const_charp message) {
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    // ReadBytes passes state->message itself as the message; printing a buffer into itself would
    // be undefined, so that case keeps the text already there. Longer texts are cut to the 159
    // characters that fit.
    if (message != state->message) std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {
    // Ancillary damage (a bad checksum on a text chunk) is skipped by libpng; the picture stands.
}

/// Reads the pixels as 8-bit RGBA into `rows` (height pointers to width x 4 bytes each). The
/// header has been checked, so libpng's own size limits only repeat ours.
bool ReadRgba(ReadState& state, int width, int height, png_bytep* rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (!png) {
        std::snprintf(state.message, sizeof state.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 when first called; a later png_error comes back here with 1 and takes the
    // cleanup branch. png and info are set before this point and not reassigned until the final
    // cleanup, so their values still hold after the jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &state, ReadBytes);
    png_set_user_limits(png, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height));
    // At most 8 MiB for a single chunk's memory, so that a small compressed text or profile chunk
    // cannot unfold into a huge allocation.
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    // The rows were allocated from CheckHeader's numbers. If libpng arrived at another size, it
    // would write past them.
    if (png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
        png_get_image_height(png, info) != static_cast<png_uint_32>(height))
        png_error(png, "header size changed while reading");
    const int colourType = png_get_color_type(png, info);
    // Palette to RGB, low-depth grey to 8 bits, a transparency chunk to alpha.
    png_set_expand(png);
    // Scales 16-bit samples to 8 bits instead of dropping the low byte.
    png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Opaque alpha is added after the colour bytes when the file has no transparency at all. With
    // a tRNS chunk png_set_expand already makes the alpha channel, and a second one would break
    // the four-byte layout.
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the transformations asked for above to info; the row size checked next is then the
    // output's, not the file's.
    png_read_update_info(png, info);
    // The last guard before libpng writes through the row pointers: a picture 100 pixels wide must
    // give rows of exactly 400 bytes.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4u) png_error(png, "unexpected row layout");
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// A view of the same memory, valid as long as the string behind it is.
std::span<const std::uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

} // namespace

bool Png::Decode(std::span<const std::uint8_t> bytes, std::string_view source, PngPixels& out, std::string* error) {
    const auto size = CheckHeader(bytes, source, error);
    if (!size) return false;
    // zlib packs at most about 1032 bytes into one, so a small file declaring a large picture is
    // refused here, before its pixels are allocated.
    const int depth = bytes[24];
    // Samples per pixel from the IHDR colour type: 2 is RGB, 4 grey with alpha, 6 RGBA; grey and
    // palette files store one. CheckHeader has assured 33 bytes, so offsets 24 and 25 exist.
    const int channels = bytes[25] == 2 ? 3 : bytes[25] == 4 ? 2 : bytes[25] == 6 ? 4 : 1;
    const std::uint64_t rowBits = static_cast<std::uint64_t>(size->width) * static_cast<std::uint64_t>(channels * depth);
    // Each row is rounded up to whole bytes and preceded by one filter byte: 10 pixels of 1-bit
    // grey take 1 + 2 = 3 bytes.
    const std::uint64_t rawBytes = static_cast<std::uint64_t>(size->height) * (1u + (rowBits + 7u) / 8u);
    // A 1000-byte file may unpack to 1,033,024 bytes here. A 1000 x 1000 picture needs 126,000 as
    // 1-bit grey and passes, but 4,001,000 as 8-bit RGBA and is refused.
    if (rawBytes > static_cast<std::uint64_t>(bytes.size()) * 1032u + 1024u) {
        SetError(error, source,
                 "damaged PNG (a " + std::to_string(bytes.size()) + "-byte file cannot hold " + std::to_string(size->width) +
                     " x " + std::to_string(size->height) + " pixels)");
        return false;
    }
    // Both vectors live in this function, not in ReadRgba, so libpng's longjmp does not skip their
    // destructors.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size->width) * static_cast<std::size_t>(size->height) * 4u);
    std::vector<png_bytep> rows(static_cast<std::size_t>(size->height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = rgba.data() + y * static_cast<std::size_t>(size->width) * 4u;
    ReadState state{bytes.data(), bytes.size(), 0, {}};
    if (!ReadRgba(state, size->width, size->height, rows.data())) {
        SetError(error, source, "damaged PNG (" + std::string(state.message) + ")");
        return false;
    }
    out.width = size->width;
    out.height = size->height;
    out.rgba = std::move(rgba);
    return true;
}

std::shared_ptr<Texture> Png::DecodeTexture(std::span<const std::uint8_t> bytes, std::string_view source, std::string* error) {
    PngPixels pixels;
    if (!Decode(bytes, source, pixels, error)) return nullptr;
    std::string why;
    // The pixels are moved into the texture, not copied. FromRgba can still refuse them, and its
    // reason is then reported under the same source name.
    auto texture = Texture::FromRgba(pixels.width, pixels.height, std::move(pixels.rgba), std::string(source), &why);
    if (!texture) SetError(error, source, why);
    return texture;
}

std::optional<PngSize> Png::ReadSize(std::span<const std::uint8_t> bytes, std::string_view source, std::string* error) {
    return CheckHeader(bytes, source, error);
}

bool Png::Encode(int width, int height, std::span<const std::uint8_t> rgba, std::string& out, std::string* error) {
    std::string why;
    if (!Texture::SizeAllowed(width, height, &why)) {
        if (error) *error = "PNG encode: " + why;
        return false;
    }
    // Widened before multiplying, so the product is not computed in int.
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    if (rgba.size() != expected) {
        if (error) *error = "PNG encode: " + std::to_string(rgba.size()) + " bytes given, expected " + std::to_string(expected);
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t length = 0;
    // The first of two passes: this macro takes the image itself, not its address, and stores in
    // length how much memory the file needs. The zero stride stands for tightly packed rows, which
    // the byte count check above has assured.
    if (!png_image_write_get_memory_size(image, length, 0, rgba.data(), 0, nullptr)) {
        if (error) *error = "PNG encode: " + std::string(image.message);
        png_image_free(&image);
        return false;
    }
    std::string bytes(length, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &length, 0, rgba.data(), 0, nullptr)) {
        if (error) *error = "PNG encode: " + std::string(image.message);
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    // The second pass sets length to the bytes really written; the buffer is trimmed to that
    // before out is replaced. Until then a failure leaves out as it was.
    bytes.resize(length);
    out = std::move(bytes);
    return true;
}

bool Png::EncodeTexture(const Texture& texture, std::string& out, std::string* error) {
    // Checked before the size and pixels are asked for.
    if (texture.IsDestroyed()) {
        if (error) *error = "PNG encode: texture \"" + texture.name() + "\" is destroyed";
        return false;
    }
    return Encode(texture.width(), texture.height(), texture.rgba(), out, error);
}

std::shared_ptr<Texture> Png::LoadFile(const std::string& path, std::string* error) {
    std::string bytes, problem;
    if (ReadRegularFile(path, AtomicFile::kMaxReadBytes, "a picture", bytes, problem) != FileReadStatus::Ok) {
        SetError(error, path, "cannot read (" + problem + ")");
        return nullptr;
    }
    return DecodeTexture(AsBytes(bytes), path, error);
}

std::optional<PngSize> Png::ReadFileSize(const std::string& path, std::string* error) {
    std::string bytes, problem;
    if (ReadRegularFile(path, AtomicFile::kMaxReadBytes, "a picture", bytes, problem) != FileReadStatus::Ok) {
        SetError(error, path, "cannot read (" + problem + ")");
        return std::nullopt;
    }
    return CheckHeader(AsBytes(bytes), path, error);
}

bool Png::SaveFile(const Texture& texture, const std::string& path, std::string* error) {
    std::string bytes;
    if (!EncodeTexture(texture, bytes, error)) {
        // Encode's messages name no file, so the path goes in front. Encoding comes before the
        // write, so a failure here leaves the file on disk untouched.
        if (error) *error = path + ": " + *error;
        return false;
    }
    return AtomicFile::Write(path, bytes, error);
}

} // namespace engine
