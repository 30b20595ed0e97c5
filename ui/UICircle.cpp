/*
 * Builds a circle, ring or inverted-circle mesh in the rectangle's local space and tests screen
 * points against it. mesh() compares a key of the current fields with the key of the last build
 * and calls OnPopulateMesh when they differ or a setter has marked the vertices dirty.
 * SegmentCount turns the fill amount into whole steps, and CirclePoint places each step's ends.
 * Covers goes through mesh() too, so hit tests use the current triangles.
 */
#include "ui/UICircle.h"

#include "core/IEnumerableExtension.h"
#include "core/TamrinTools.h"
#include "platform/ComponentRegistry.h"
#include "platform/Texture.h"

#include <cmath>
#include <numbers>

NIBU_COMPONENT(UICircle);

namespace {

engine::RectTransform* RectOf(const UICircle& circle) {
    return dynamic_cast<engine::RectTransform*>(&circle.transform());
}

// The point at angle theta + 180 degrees on a circle round `centre`.
engine::Vector2 CirclePoint(engine::Vector2 centre, float radius, float thetaDegrees) {
    // Adding 180 degrees puts step 0 at the left: round (0, 0) with radius 10, theta 0 gives (-10,
    // 0) and theta 90 gives (0, -10).
    const float a = (thetaDegrees + 180.f) * std::numbers::pi_v<float> / 180.f;
    return centre + engine::Vector2{radius * std::cos(a), radius * std::sin(a)};
}

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a, 0
// when it lies on it.
double Cross(engine::Vector2 o, engine::Vector2 a, engine::Vector2 b) {
    return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
}

bool InTriangle(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b, engine::Vector2 c) {
    const double d1 = Cross(a, b, p);
    const double d2 = Cross(b, c, p);
    const double d3 = Cross(c, a, p);
    // Either winding is accepted, because only mixed signs mean outside. A point on an edge gives
    // a zero, which counts for neither sign, so edges are inside.
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

} // namespace

void UICircle::SetTexture(std::shared_ptr<engine::Texture> value) {
    if (m_Texture == value) return;
    m_Texture = std::move(value);
    verticesDirty_ = true;
    materialDirty_ = true;
}

std::shared_ptr<engine::Texture> UICircle::mainTexture() const {
    if (m_Texture) return m_Texture;
    // One opaque white pixel, shared; made again should a holder have destroyed it.
    static std::shared_ptr<engine::Texture> white;
    if (!white || white->IsDestroyed()) {
        white = engine::Texture::Create(1, 1, "White");
        if (white) white->Fill(engine::Color32{255, 255, 255, 255});
    }
    return white;
}

void UICircle::SetFillAmount(float value) {
    fillAmount_ = value;
    verticesDirty_ = true;
}

void UICircle::SetRadius(float value) {
    radius_ = value;
    verticesDirty_ = true;
}

int UICircle::SegmentCount() const {
    // A NaN would pass through std::clamp, and converting it to int is undefined, so non-finite
    // fills stop here.
    if (segments <= 0 || !std::isfinite(fillAmount_)) return 0;
    // With 360 segments, a fill of 1 gives floor(361) - 1 = 360 steps, 0.5 gives floor(180.5) - 1
    // = 179, and 0 gives -1, which the builder treats as nothing to draw.
    const double count = std::floor(static_cast<double>(fillAmount_) * (static_cast<double>(segments) + 1.0)) - 1.0;
    // A fill above 1 draws at most one turn.
    return static_cast<int>(std::clamp(count, -1.0, static_cast<double>(segments)));
}

// A field that changes the mesh must be listed here and in BuildKey; otherwise a direct write to
// it, without a setter, leaves the old mesh in use.
UICircle::BuildKey UICircle::CurrentKey() const {
    BuildKey key;
    if (const engine::RectTransform* rect = RectOf(*this)) {
        key.rect = rect->rect();
        key.pivot = rect->pivot;
    }
    key.color = color;
    key.fillAmount = fillAmount_;
    key.radius = radius_;
    key.fill = fill;
    key.thickness = thickness;
    key.segments = segments;
    key.step = step;
    key.invert = invert;
    key.offset = offset;
    key.uvs = uvs;
    return key;
}

const engine::VertexHelper& UICircle::mesh() {
    const BuildKey key = CurrentKey();
    // Public fields can be written without a setter, and the rectangle can change from outside, so
    // the flag alone is not enough.
    if (verticesDirty_ || !(key == built_)) {
        OnPopulateMesh(mesh_);
        built_ = key;
        verticesDirty_ = false;
    }
    return mesh_;
}

void UICircle::OnPopulateMesh(engine::VertexHelper& vh) const {
    vh.Clear();
    const engine::RectTransform* rectTransform = RectOf(*this);
    if (!rectTransform) return;
    const engine::Rect rect = rectTransform->rect();
    // Bottom-left, top-left, top-right, bottom-right.
    const engine::Vector2 corners[4] = {
        {rect.xMin(), rect.yMin()}, {rect.xMin(), rect.yMax()}, {rect.xMax(), rect.yMax()}, {rect.xMax(), rect.yMin()}};

    auto vertex = [&](engine::Vector2 position, int uv) {
        return engine::UIVertex{position, color, uvs[static_cast<std::size_t>(uv)]};
    };
    auto triangle = [&](engine::Vector2 a, engine::Vector2 b, engine::Vector2 c) {
        const int start = vh.currentVertCount();
        vh.AddVert(vertex(a, 0));
        vh.AddVert(vertex(b, 1));
        vh.AddVert(vertex(c, 2));
        vh.AddTriangle(start, start + 1, start + 2);
    };
    auto quad = [&](engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Vector2 d) {
        const engine::UIVertex q[4] = {vertex(a, 0), vertex(b, 1), vertex(c, 2), vertex(d, 3)};
        vh.AddUIVertexQuad(q);
    };

    // An inverted radius of exactly 0 leaves no hole. This returns before SegmentCount is read, so
    // fill amount and segments have no effect here.
    if (invert && radius_ == 0.f) {
        quad(corners[0], corners[1], corners[2], corners[3]);
        return;
    }

    // With pivot x 0.5, a 200 wide rectangle gives an outer radius of 100, and a thickness of 5
    // puts the inner edge at 95.
    const float outer = rectTransform->pivot.x * (invert ? radius_ : rect.width);
    const float inner = outer - static_cast<float>(thickness);
    const int count = SegmentCount();
    // Leaving here also keeps segments above 0 for the division below.
    if (count <= 0) return;
    const float degrees = 360.f / static_cast<float>(segments);

    engine::Vector2 prevOuter = CirclePoint(offset, outer, 0.f);
    engine::Vector2 prevInner = CirclePoint(offset, inner, 0.f);
    if (!invert) {
        for (int k = 1; k <= count; ++k) {
            const float theta = degrees * static_cast<float>(k);
            const engine::Vector2 nextOuter = CirclePoint(offset, outer, theta);
            const engine::Vector2 nextInner = CirclePoint(offset, inner, theta);
            if (fill)
                triangle(prevOuter, nextOuter, offset);
            else
                quad(prevOuter, nextOuter, nextInner, prevInner);
            prevOuter = nextOuter;
            prevInner = nextInner;
        }
        return;
    }

    // Each arc step is joined to the rectangle corner nearest to it; where the nearest corner
    // changes, a triangle between the two corners and the circle closes the gap.
    const int drawn = std::min(step, count);
    const std::span<const engine::Vector2> cornerSpan(corners);
    engine::Vector2 firstCorner;
    engine::Vector2 prevCorner;
    const engine::Vector2 start = prevOuter;
    for (int k = 1; k <= drawn; ++k) {
        const engine::Vector2 next = CirclePoint(offset, outer, degrees * static_cast<float>(k));
        const engine::Vector2 ends[2] = {prevOuter, next};
        const engine::Vector2 corner = IEnumerableExtension::ClosestVector(TamrinTools::CenterOfVectors(ends), cornerSpan);
        triangle(prevOuter, next, corner);
        if (k == 1)
            firstCorner = corner;
        else if (!(corner == prevCorner))
            triangle(prevCorner, prevOuter, corner);
        prevCorner = corner;
        prevOuter = next;
    }
    // A whole turn ends where it began: the gap between the last corner and the first is closed
    // too, or a sliver of the rectangle beside the starting point would stay uncovered.
    if (drawn >= segments && drawn > 0 && !(prevCorner == firstCorner)) triangle(prevCorner, start, firstCorner);
}

bool UICircle::Covers(engine::Vector2 screen) {
    const engine::RectTransform* rect = RectOf(*this);
    // The rectangle bounds the hit area, so a part of the circle that offset or radius pushes past
    // it is not hit.
    if (!rect || !ScreenRect().Contains(screen)) return false;
    const engine::Vector2 local = rect->ScreenToLocalPoint(screen);
    const engine::VertexHelper& vh = mesh();
    for (int i = 0; i < vh.triangleCount(); ++i) {
        engine::Vector2 a, b, c;
        vh.Triangle(i, a, b, c);
        if (InTriangle(local, a, b, c)) return true;
    }
    return false;
}
