#include "platform/Png.h"

#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/Texture.h"

#include <cstring>
#include <png.h>
#include <zlib.h>

namespace engine {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

void SetError(std::string* error, std::string_view source, std::string_view reason) {
    if (error) *error = std::string(source) + ": " + std::string(reason);
}

/// Checks the signature and the IHDR chunk (length, type, checksum, size limits) by hand, so a
/// refused size never reaches libpng or an allocation.
std::optional<PngSize> CheckHeader(std::span<const std::uint8_t> bytes, std::string_view source, std::string* error) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        SetError(error, source, "not a PNG file (bad signature)");
        return std::nullopt;
    }
    // 8 signature + 4 length + 4 type + 13 data + 4 checksum.
    if (bytes.size() < 33) {
        SetError(error, source, "damaged PNG (truncated header at offset " + std::to_string(bytes.size()) + ")");
        return std::nullopt;
    }
    const std::uint8_t* chunk = bytes.data() + 8;
    if (BigEndian32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) {
        SetError(error, source, "damaged PNG (expected a 13-byte IHDR chunk at offset 8)");
        return std::nullopt;
    }
    const auto crc = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), chunk + 4, 17));
    if (crc != BigEndian32(chunk + 21)) {
        SetError(error, source, "damaged PNG (IHDR checksum mismatch at offset 29)");
        return std::nullopt;
    }
    const std::uint32_t width = BigEndian32(chunk + 8);
    const std::uint32_t height = BigEndian32(chunk + 12);
    std::string why;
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

/// libpng's simplified reader: it handles every colour type, bit depth, interlacing and the
/// transparency chunk, reports errors as text and never longjmps through our frames.
struct ImageReader {
    png_image image{};
    ImageReader() { image.version = PNG_IMAGE_VERSION; }
    ~ImageReader() { png_image_free(&image); }
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;
};

std::string LibpngReason(const png_image& image, std::string_view fallback) {
    const std::string message(image.message, strnlen(image.message, sizeof image.message));
    return "damaged PNG (" + (message.empty() ? std::string(fallback) : message) + ")";
}

std::span<const std::uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

} // namespace

bool Png::Decode(std::span<const std::uint8_t> bytes, std::string_view source, PngPixels& out, std::string* error) {
    const auto size = CheckHeader(bytes, source, error);
    if (!size) return false;
    ImageReader reader;
    if (!png_image_begin_read_from_memory(&reader.image, bytes.data(), bytes.size())) {
        SetError(error, source, LibpngReason(reader.image, "unreadable header"));
        return false;
    }
    if (reader.image.width != static_cast<png_uint_32>(size->width) ||
        reader.image.height != static_cast<png_uint_32>(size->height)) {
        SetError(error, source, "damaged PNG (header size changed while reading)");
        return false;
    }
    reader.image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(reader.image));
    if (!png_image_finish_read(&reader.image, nullptr, rgba.data(), 0, nullptr)) {
        SetError(error, source, LibpngReason(reader.image, "unreadable pixel data"));
        return false;
    }
    // libpng reports some damage (a bad checksum in a later chunk) as a warning and goes on.
    if ((reader.image.warning_or_error & PNG_IMAGE_ERROR) != 0) {
        SetError(error, source, LibpngReason(reader.image, "pixel data error"));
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
    bytes.resize(length);
    out = std::move(bytes);
    return true;
}

bool Png::EncodeTexture(const Texture& texture, std::string& out, std::string* error) {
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
        if (error) *error = path + ": " + *error;
        return false;
    }
    return AtomicFile::Write(path, bytes, error);
}

} // namespace engine
