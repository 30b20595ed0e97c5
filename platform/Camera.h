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

#include <string_view>
#include <vector>

namespace engine {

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
};

} // namespace engine
