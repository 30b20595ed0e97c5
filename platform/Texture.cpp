/*
 * Holds RGBA images in memory, four bytes per pixel, and fills, blends and copies them.
 * Coordinates count y from the bottom while rows are stored top first, so pixel access by
 * coordinate flips y with height_ - 1 - y. The factories check the size before any buffer is made,
 * which keeps pixels_ at width x height x 4 bytes until Destroy empties it. Sprites share
 * ownership of the texture they show.
 */
#include "platform/Texture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

bool Texture::SizeAllowed(int width, int height, std::string* error) {
    // The product is taken in 64 bits, so two large sides cannot overflow int before the
    // comparison.
    if (width >= 1 && height >= 1 && width <= Texture::kMaxSide && height <= Texture::kMaxSide &&
        std::int64_t{width} * height <= Texture::kMaxPixels)
        return true;
    // The error string is optional; null just drops the message.
    if (error)
        *error = "texture size " + std::to_string(width) + " x " + std::to_string(height) + " refused (expected 1.." +
                 std::to_string(Texture::kMaxSide) + " on each side and at most " + std::to_string(Texture::kMaxPixels) +
                 " pixels)";
    return false;
}

namespace {

std::uint8_t ToByte(float v) {
    // Written as a negation so that NaN also gives 0. In range, values round to nearest: 0.5 gives
    // 127.5, stored as 128.
    if (!(v > 0.f)) return 0;
    if (v >= 1.f) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255.f));
}

} // namespace

Color32 Color32::From(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color Color32::ToColor() const {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> pixels, std::string name)
    : width_(width), height_(height), pixels_(std::move(pixels)), name_(std::move(name)) {}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string name, std::string* error) {
    // The check has to precede the casts below, where a negative side would turn into a huge size.
    if (!SizeAllowed(width, height, error)) return nullptr;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(pixels), std::move(name)));
}

std::shared_ptr<Texture> Texture::FromRgba(int width, int height, std::vector<std::uint8_t> rgba, std::string name,
                                           std::string* error) {
    if (!SizeAllowed(width, height, error)) return nullptr;
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    // Pixel access relies on the exact byte count: a 2 x 3 image must bring 24 bytes.
    if (rgba.size() != expected) {
        if (error)
            *error = "texture " + std::to_string(width) + " x " + std::to_string(height) + ": " + std::to_string(rgba.size()) +
                     " bytes given, expected " + std::to_string(expected);
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(rgba), std::move(name)));
}

Color32 Texture::GetPixel(int x, int y) const {
    // Outside the image the result is a default Color32. A destroyed texture has zero sides, so
    // every coordinate ends here before the empty buffer is touched.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // In a 4 x 3 texture, pixel (1, 0) lies in the last stored row: (2 * 4 + 1) * 4 = byte 36.
    const std::size_t i =
        (static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4u;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Texture::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t i =
        (static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4u;
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
}

void Texture::Fill(Color32 c) {
    for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        pixels_[i] = c.r;
        pixels_[i + 1] = c.g;
        pixels_[i + 2] = c.b;
        pixels_[i + 3] = c.a;
    }
}

void Texture::BlendRect(RectInt rect, Color c) {
    const int x0 = std::clamp(rect.x, 0, width_);
    const int y0 = std::clamp(rect.y, 0, height_);
    // The sum is widened so that it cannot overflow. Using x0 as the lower bound turns a negative
    // width into an empty span; on a texture 10 wide, x = -3 with width 5 covers 0..2, the end
    // excluded.
    const int x1 = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{rect.x} + rect.width, x0, width_));
    const int y1 = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{rect.y} + rect.height, y0, height_));
    if (x0 >= x1 || y0 >= y1) return;
    const float a = std::clamp(c.a, 0.f, 1.f);
    // Converted with full alpha because the opacity is applied separately through the weight a.
    const Color32 src = Color32::From({c.r, c.g, c.b, 1.f});
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) * 4u;
        for (int x = x0; x < x1; ++x) {
            std::uint8_t* p = row + static_cast<std::size_t>(x) * 4u;
            // An opaque colour replaces what is under it, so no blending is needed.
            if (a >= 1.f) {
                p[0] = src.r;
                p[1] = src.g;
                p[2] = src.b;
                p[3] = 255;
                continue;
            }
            // Straight alpha "over": what is under keeps showing through in proportion.
            p[0] = static_cast<std::uint8_t>(std::lround(src.r * a + p[0] * (1.f - a)));
            p[1] = static_cast<std::uint8_t>(std::lround(src.g * a + p[1] * (1.f - a)));
            p[2] = static_cast<std::uint8_t>(std::lround(src.b * a + p[2] * (1.f - a)));
            // Over an opaque pixel the alpha stays 255: at a = 0.5 both halves add 127.5.
            p[3] = static_cast<std::uint8_t>(std::lround(255.f * a + p[3] * (1.f - a)));
        }
    }
}

// Returns false when either texture is destroyed or the rectangle misses the source, but true when
// it merely falls outside this texture and nothing is copied.
bool Texture::ReadPixels(const Texture& source, RectInt rect, int destX, int destY) {
    if (destroyed_ || source.destroyed_) return false;
    // Clip the source rectangle to the source, moving the destination with it.
    std::int64_t sx0 = rect.x, sy0 = rect.y;
    std::int64_t sx1 = sx0 + rect.width, sy1 = sy0 + rect.height;
    std::int64_t dx = destX, dy = destY;
    // The shift must be taken before sx0 is reset: a source x of -2 with destination 5 becomes
    // source 0, destination 7.
    if (sx0 < 0) dx -= sx0, sx0 = 0;
    if (sy0 < 0) dy -= sy0, sy0 = 0;
    sx1 = std::min<std::int64_t>(sx1, source.width_);
    sy1 = std::min<std::int64_t>(sy1, source.height_);
    if (sx0 >= sx1 || sy0 >= sy1) return false;
    // Then clip against this texture.
    if (dx < 0) sx0 -= dx, dx = 0;
    // A negative destination skips that many source rows, so the remaining ones keep their places.
    if (dy < 0) sy0 -= dy, dy = 0;
    // width_ - dx is the room left to the right of the destination. If dx is already past the
    // edge, the span turns out empty.
    sx1 = std::min<std::int64_t>(sx1, sx0 + (width_ - dx));
    sy1 = std::min<std::int64_t>(sy1, sy0 + (height_ - dy));
    if (sx0 >= sx1 || sy0 >= sy1) return true;
    const std::size_t rowBytes = static_cast<std::size_t>(sx1 - sx0) * 4u;
    for (std::int64_t y = sy0; y < sy1; ++y) {
        const std::int64_t ty = dy + (y - sy0);
        // Each side flips y by its own height, so textures of different heights still line up from
        // the bottom: row 0 is stored row 3 of 4 here and row 7 of 8 there.
        const std::uint8_t* from =
            source.pixels_.data() + (static_cast<std::size_t>(source.height_ - 1 - y) * source.width_ + sx0) * 4u;
        std::uint8_t* to = pixels_.data() + (static_cast<std::size_t>(height_ - 1 - ty) * width_ + dx) * 4u;
        std::copy(from, from + rowBytes, to);
    }
    return true;
}

void Texture::Destroy() {
    destroyed_ = true;
    width_ = 0;
    height_ = 0;
    // Swapping with a temporary releases the memory, whereas clear() would keep the capacity. The
    // object itself lives on for whoever still holds a pointer.
    std::vector<std::uint8_t>().swap(pixels_);
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, std::string name, std::string* error) {
    if (!SizeAllowed(width, height, error)) return nullptr;
    // A new target starts as transparent black.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);
    return std::shared_ptr<RenderTexture>(new RenderTexture(width, height, std::move(pixels), std::move(name)));
}

std::shared_ptr<Texture> RenderTexture::ReadBack(RectInt rect, std::string name) const {
    if (IsDestroyed()) return nullptr;
    // Clipping first makes the result only as large as the overlap: x = 90 with width 20 on a
    // target 100 wide gives a texture 10 wide. The pixels are copied, so later changes to the
    // target do not reach it.
    const std::int64_t x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{rect.x} + rect.width, width());
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{rect.y} + rect.height, height());
    if (x0 >= x1 || y0 >= y1) return nullptr;
    auto out = Texture::Create(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), std::move(name));
    if (!out) return nullptr;
    out->ReadPixels(*this,
                    RectInt{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)});
    return out;
}

// The rectangle and pivot are stored as given, without comparing them to the texture's size.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    // The size has to be read before the pointer is moved away on the next line. It is a snapshot:
    // destroying the texture later leaves the sprite's rectangle unchanged.
    const Rect whole{0.f, 0.f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), whole, {0.5f, 0.5f});
}

} // namespace engine
