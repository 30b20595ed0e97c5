#pragma once
// A raw image that tiles its texture over its rectangle; the fade overlay keeps one behind it for
// the game over's backing.
// Stand-in: the texture's resource path and its tile size; the tiling itself is not drawn.

#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/UI.h"

#include <string>

class FixTileRawImage : public engine::Graphic {
  public:
    std::string texture;            ///< resource path of the tiled texture ("" = none)
    engine::Vector2 tileSize{1, 1}; ///< one tile, canvas pixels

    template <class V> void Reflect(V& v) {
        v.Field("color", color);
        v.Field("raycastTarget", raycastTarget);
        v.Field("texture", texture);
        v.Field("tileSize", tileSize);
    }

    bool HasTexture() const { return !texture.empty(); }
    /// Drops the texture and makes the graphic fully transparent.
    void RemoveTexture();
};
