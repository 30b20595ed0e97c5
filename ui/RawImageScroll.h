#pragma once
// A raw image whose texture slides: every frame the shown part of the texture (uvRect) moves by
// scrollSpeed, in texture fractions per second, so a repeating texture scrolls endlessly.

#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/UI.h"

class RawImageScroll : public engine::RawImage {
  public:
    engine::Vector2 scrollSpeed; ///< texture coordinates per second

    template <class V> void Reflect(V& v) {
        RawImage::Reflect(v);
        v.Field("scrollSpeed", scrollSpeed);
    }

    void Update() override;

    /// Moves `image`'s uvRect by `speed` for `seconds`; nothing when the speed is zero.
    static void Scroll(engine::RawImage& image, engine::Vector2 speed, float seconds);
};
