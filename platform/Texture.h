#pragma once
// Textures as RGBA buffers. A Texture is width x height pixels of four 8-bit channels (red, green,
// blue, alpha), stored row by row from the top row down, as image files store them; pixel
// coordinates (GetPixel, ReadPixels, rectangles) count y from the bottom, as screen points do.
// Textures are shared by shared_ptr: widgets, sprites and requests hold the ones they show, and
// Destroy frees a texture's pixels at once for every holder (it then reads as 0 x 0, destroyed),
// which is how a page releases a full-size picture while something may still point at it.
//
// A RenderTexture is a texture a camera renders into (Camera::targetTexture); ReadPixels copies a
// rectangle of one into a texture, which is how a picture of the screen becomes a new texture.
// A Sprite shows a rectangle of a texture with a pivot; UI images and raw images show them.

#include "platform/Math.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A pixel rectangle: x, y is the bottom-left pixel.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool operator==(const RectInt&) const = default;
};

/// An 8-bit RGBA colour.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    /// Rounded and clamped to 0..255 per channel.
    static Color32 From(Color c);
    Color ToColor() const;
    constexpr bool operator==(const Color32&) const = default;
};

class Texture {
  public:
    /// Refused sizes: either side above this, or more pixels than kMaxPixels. A texture that large
    /// would be a bad file or a bad call, never a picture of the screen.
    static constexpr int kMaxSide = 16384;
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 24;

    /// The size passes the limits above; otherwise false with `error` saying what was expected.
    static bool SizeAllowed(int width, int height, std::string* error = nullptr);

    /// A transparent black texture; null (with `error`) when the size is not 1..kMaxSide on both
    /// sides or exceeds kMaxPixels.
    static std::shared_ptr<Texture> Create(int width, int height, std::string name = {}, std::string* error = nullptr);
    /// A texture holding `rgba` (width x height x 4 bytes, top row first); null (with `error`)
    /// when the size is refused or the byte count does not match.
    static std::shared_ptr<Texture> FromRgba(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {},
                                             std::string* error = nullptr);

    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// width x height x 4 bytes, top row first; empty once destroyed.
    std::span<const std::uint8_t> rgba() const { return pixels_; }
    std::span<std::uint8_t> rgba() { return pixels_; }

    /// The pixel at x, y (y from the bottom); transparent black outside the texture.
    Color32 GetPixel(int x, int y) const;
    /// Sets the pixel at x, y (y from the bottom); ignored outside the texture.
    void SetPixel(int x, int y, Color32 c);
    /// Fills the whole texture.
    void Fill(Color32 c);
    /// Fills the part of `rect` inside the texture, blending `c` over what is there by its alpha.
    void BlendRect(RectInt rect, Color c);

    /// Copies the part of `source` inside `rect` to this texture with its bottom-left pixel at
    /// destX, destY; what falls outside either texture is skipped. False when `rect` lies wholly
    /// outside the source or either texture is destroyed.
    bool ReadPixels(const Texture& source, RectInt rect, int destX = 0, int destY = 0);

    /// Frees the pixels now, for every holder; the texture then reads as 0 x 0.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

  protected:
    Texture(int width, int height, std::vector<std::uint8_t> pixels, std::string name);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::string name_;
    bool destroyed_ = false;
};

/// A texture that cameras render into (Camera::targetTexture).
class RenderTexture : public Texture {
  public:
    /// Null (with `error`) when the size is refused, as for Texture::Create.
    static std::shared_ptr<RenderTexture> Create(int width, int height, std::string name = {}, std::string* error = nullptr);

    /// A new texture holding `rect` of this one (clipped to it), named `name`; null when the
    /// clipped rectangle is empty or this texture is destroyed.
    std::shared_ptr<Texture> ReadBack(RectInt rect, std::string name = {}) const;
    /// The whole render texture as a new texture.
    std::shared_ptr<Texture> ReadBack(std::string name = {}) const {
        return ReadBack(RectInt{0, 0, width(), height()}, std::move(name));
    }

  private:
    using Texture::Texture;
};

/// A rectangle of a texture with a pivot, shown by UI images.
class Sprite {
  public:
    /// A sprite of `rect` (pixels) of `texture` with its pivot as a fraction of the rect
    /// ((0.5, 0.5) is the centre). Null when the texture is null.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f});
    /// A sprite of the whole texture, pivot in the centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }

  private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
};

} // namespace engine
