#pragma once
// Camera: an orthographic view of the 2D world. The view is centred on the camera's transform
// position (its z rotation turns the view; its scale is ignored), `orthographicSize` world units
// tall above and below the centre, and as wide as the screen's aspect makes it. Screen points are
// pixels of the device screen (Device::ScreenWidth x ScreenHeight), origin bottom-left.
//
// The main camera is the first active and enabled camera tagged "MainCamera", in hierarchy order.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;
class RenderTexture;

class Camera : public Behaviour {
  public:
    float orthographicSize = 5.f; ///< half the view height, world units
    float depth = 0.f;            ///< drawing order among cameras (higher on top)
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    int cullingMask = -1; ///< layers the camera draws

    template <class V> void Reflect(V& v) {
        v.Field("orthographicSize", orthographicSize);
        v.Field("depth", depth);
        v.Field("backgroundColor", backgroundColor);
        v.Field("cullingMask", cullingMask);
    }

    /// The first active and enabled camera tagged "MainCamera", or null.
    static Camera* main();
    /// Every active and enabled camera, in hierarchy order.
    static std::vector<Camera*> allCameras();

    // view size
    int pixelWidth() const;  ///< the device screen width, at least 1
    int pixelHeight() const; ///< the device screen height, at least 1
    float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }
    /// The world rectangle the camera sees (axis-aligned; for a rotated camera, the unrotated view).
    Rect WorldViewRect() const;

    // conversions
    /// World point to screen pixels; z is the world point's distance in front of the camera
    /// (world z minus camera z).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Screen pixels to a world point; the screen z is the distance in front of the camera, so the
    /// result's z is camera z + screen z.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// World point to the view's unit square (0,0 bottom-left, 1,1 top-right).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // rendering
    /// The texture Render draws into; null draws nothing (the device screen is not a buffer).
    std::shared_ptr<RenderTexture> targetTexture;
    /// Draws the view into targetTexture (see RenderInto). False without a target.
    bool Render() const;
    /// Draws the view over the whole of `target`: the background colour, then every active and
    /// enabled SpriteRenderer on the culling mask with a sprite, as its bounds filled with its
    /// tinted colour (alpha-blended), lowest sortingOrder first, then hierarchy order. A sprite's
    /// bounds are one world unit square around its position times its world scale (the sample
    /// content's sprites are one unit at their scale 1). False when the target is destroyed.
    bool RenderInto(Texture& target) const;
    /// The world bounds RenderInto fills for a sprite renderer's object.
    static Rect SpriteBounds(const GameObject& object);
};

/// Reading the device screen back: every active camera by depth (lowest first) drawn into one
/// screen-size texture, then the overlay canvases' visible graphics on top (their screen rects in
/// their colour times their canvas groups' alpha; an image or raw image showing a texture copies
/// that texture's pixels, scaled to the rect). Returns null (with `error`) when the screen size is
/// refused for a texture.
std::shared_ptr<Texture> CaptureScreenshotAsTexture(std::string name = {}, std::string* error = nullptr);

} // namespace engine
