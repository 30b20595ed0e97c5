#pragma once
// A circle graphic: a filled disc, a ring `thickness` wide, or, inverted, everything in its
// rectangle outside a circle, which is how the fade overlay's iris darkens all but a shrinking or
// growing hole. The mesh is built from `segments` steps of the turn, `fillAmount` of them drawn,
// starting on the left of the centre and turning counter-clockwise; the centre is the
// rectangle's pivot moved by `offset`. Not inverted, the outer radius is the pivot's x times the
// rectangle's width; inverted, the pivot's x times `Radius`, and at Radius 0 one quad covers the
// whole rectangle.

#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "platform/VertexHelper.h"

#include <array>
#include <memory>

namespace engine {
class Texture;
}

class UICircle : public engine::Graphic {
  public:
    bool fill = true;       ///< a disc; false: a ring `thickness` wide
    int thickness = 5;      ///< ring width, canvas units
    int segments = 360;     ///< steps of a whole turn
    int step = 360;         ///< inverted: the segments drawn at most
    bool invert = false;    ///< cover the rectangle outside the circle instead of the circle
    engine::Vector2 offset; ///< the circle's centre from the rectangle's pivot, canvas units
    std::array<engine::Vector2, 4> uvs{engine::Vector2{0.f, 1.f}, engine::Vector2{1.f, 1.f}, engine::Vector2{1.f, 0.f},
                                       engine::Vector2{0.f, 0.f}}; ///< texture coordinates of a quad's corners

    template <class V> void Reflect(V& v) {
        v.Field("color", color);
        v.Field("raycastTarget", raycastTarget);
        v.Field("fillAmount", fillAmount_);
        v.Field("fill", fill);
        v.Field("thickness", thickness);
        v.Field("segments", segments);
        v.Field("step", step);
        v.Field("invert", invert);
        v.Field("radius", radius_);
        v.Field("offset", offset);
    }

    /// The texture drawn over the mesh (null: none set).
    const std::shared_ptr<engine::Texture>& texture() const { return m_Texture; }
    /// A different texture is stored and marks the mesh and the material dirty; the same one again
    /// does nothing.
    void SetTexture(std::shared_ptr<engine::Texture> value);
    /// The texture set, or the toolkit's white texture when none is.
    std::shared_ptr<engine::Texture> mainTexture() const;

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float value);
    float Radius() const { return radius_; }
    void SetRadius(float value);

    /// The mesh for the current state, rebuilt when it is dirty or a field changed since the build.
    const engine::VertexHelper& mesh();
    /// Builds the mesh into `vh` (cleared first), as the toolkit asks when the mesh is dirty.
    void OnPopulateMesh(engine::VertexHelper& vh) const;
    /// The number of segments the mesh is built from (negative or 0: none).
    int SegmentCount() const;
    /// Whether the mesh covers this screen point.
    bool Covers(engine::Vector2 screen);

    bool verticesDirty() const { return verticesDirty_; }
    bool materialDirty() const { return materialDirty_; }

  private:
    /// What a build depends on, to tell when the fields changed under the mesh.
    struct BuildKey {
        engine::Rect rect;
        engine::Vector2 pivot;
        engine::Color color;
        float fillAmount = 0.f;
        float radius = 0.f;
        bool fill = false;
        int thickness = 0;
        int segments = 0;
        int step = 0;
        bool invert = false;
        engine::Vector2 offset;
        std::array<engine::Vector2, 4> uvs{};
        bool operator==(const BuildKey&) const = default;
    };
    BuildKey CurrentKey() const;

    std::shared_ptr<engine::Texture> m_Texture;
    float fillAmount_ = 1.f;
    float radius_ = 0.f;
    bool verticesDirty_ = true;
    bool materialDirty_ = true;
    engine::VertexHelper mesh_;
    BuildKey built_;
};
