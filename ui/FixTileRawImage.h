#pragma once
// A raw image that tiles its texture in square tiles whatever its rectangle's shape: when the
// rectangle changes size, the shown part of the texture (uvRect) keeps its corner and takes
// tileScale tiles across the shorter side and as many as fit along the longer one. It scrolls
// like RawImageScroll. The fade overlay keeps one behind it for the game over's backing.

#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/UI.h"

class FixTileRawImage : public engine::RawImage {
  public:
    float tileScale = 1.f;       ///< tiles across the rectangle's shorter side
    engine::Vector2 scrollSpeed; ///< texture coordinates per second

    template <class V> void Reflect(V& v) {
        RawImage::Reflect(v);
        v.Field("tileScale", tileScale);
        v.Field("scrollSpeed", scrollSpeed);
    }

    /// A texture is set, by resource path or made at run time.
    bool HasTexture() const { return !texture.empty() || textureObject != nullptr; }
    /// Drops the texture and makes the graphic fully transparent.
    void RemoveTexture();

    /// Fits uvRect to the rectangle's current shape (see the banner); nothing for an empty rectangle.
    void OnRectTransformDimensionsChange();

    void Start() override { OnRectTransformDimensionsChange(); }
    /// Notices a change of the rectangle's size, then scrolls.
    void Update() override;

  private:
    engine::Vector2 fittedSize_{-1.f, -1.f}; ///< the rectangle's size at the last fit
};
