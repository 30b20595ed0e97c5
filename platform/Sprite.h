#pragma once
// World sprites as state: a renderer names its sprite and its shared material by resource path.
// A material is one object per path for the whole process, so changing its colour tints every
// renderer that uses it at once (the night look of the main scene works this way).

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"

#include <string_view>

namespace engine {

/// A shared material: a colour every renderer naming it multiplies into its own.
class Material {
  public:
    Color color = Color::white();

    /// The one material of a path, made white on first use; an empty path has a material too.
    /// Valid for the process (Engine::Reset makes them white again).
    static Material& Shared(std::string_view path);
};

class SpriteRenderer : public Behaviour {
  public:
    ResourcePath sprite;          ///< the picture shown ("" = none)
    Color color = Color::white(); ///< the renderer's own tint
    ResourcePath sharedMaterial;  ///< "" = the default material, never tinted by scene code
    int sortingOrder = 0;
    bool flipX = false; ///< drawn mirrored left to right

    /// The colour drawn: the renderer's colour times its material's.
    Color TintedColor() const;

    template <class V> void Reflect(V& v) {
        v.Field("sprite", sprite);
        v.Field("color", color);
        v.Field("sharedMaterial", sharedMaterial);
        v.Field("sortingOrder", sortingOrder);
        v.Field("flipX", flipX);
    }
};

} // namespace engine
