#pragma once
// The iris graphic of the fade overlay: drawn inverted, it covers the area outside a circle of
// `Radius` around its rectangle's centre moved by `offset`, and the whole rectangle at radius 0.
// Stand-in: the radius, the offset and the covering test; no mesh (no segment count, fill or
// thickness).

#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/UI.h"

class UICircle : public engine::Graphic {
  public:
    float Radius = 0.f;     ///< canvas pixels; 0 covers the whole rectangle
    engine::Vector2 offset; ///< the circle's centre from the rectangle's centre, canvas pixels

    template <class V> void Reflect(V& v) {
        v.Field("color", color);
        v.Field("raycastTarget", raycastTarget);
        v.Field("Radius", Radius);
        v.Field("offset", offset);
    }

    /// Whether the graphic hides this screen point: inside its rectangle and outside the circle
    /// (offsets and radius in screen pixels, as this headless canvas draws them).
    bool Covers(engine::Vector2 screen) const;
};
