// The circle graphic's mesh (triangle counts, the area it covers, which points it hides), the
// tiling and scrolling raw images, and the small helpers: square image, unmaskable image, slider
// label and scroll-end check.

#include "WidgetFixture.h"
#include "platform/ScrollRect.h"
#include "ui/FixTileRawImage.h"
#include "ui/ImageFixedRect.h"
#include "ui/RawImageScroll.h"
#include "ui/ScrollEndCheck.h"
#include "ui/SliderValue.h"
#include "ui/UICircle.h"
#include "ui/UnmaskableImage.h"

#include <cmath>
#include <numbers>

namespace widget_test {
namespace {

// Measures what image widgets draw or compute and compares it with plain geometry: the circle's
// triangle count, summed area and covered points, then tile counts, scroll offsets, label texts
// and the list's end check. The table-driven tests build an object per row, set its fields, read
// the result and destroy the object before the next row. The circle rebuilds when its mesh is
// asked for, while the tiling, scrolling and list parts need a frame to run before their values
// change. The expected scroll offsets rest on frames of 1/60 second.
class WidgetImageTest : public WidgetFixture {};

// Adds the absolute area of each triangle, so winding does not matter and overlapping triangles
// count twice. An overlap therefore pushes the sum above the expected area and a gap pulls it
// below.
double MeshArea(const engine::VertexHelper& vh) {
    double area = 0.0;
    for (int i = 0; i < vh.triangleCount(); ++i) {
        engine::Vector2 a, b, c;
        vh.Triangle(i, a, b, c);
        area += std::abs((static_cast<double>(b.x) - a.x) * (c.y - a.y) - (static_cast<double>(b.y) - a.y) * (c.x - a.x)) / 2.0;
    }
    return area;
}

// The area of a regular polygon of `sides` with its corners `radius` from the centre.
double PolygonArea(int sides, double radius) {
    // The polygon is `sides` triangles from the centre, each 0.5 * r * r * sin(angle). For 360
    // sides and radius 100 that is about 31414.3, slightly under the true circle's 31415.9.
    return 0.5 * sides * radius * radius * std::sin(2.0 * std::numbers::pi / sides);
}

TEST_F(WidgetImageTest, CircleMeshesHaveTheirTrianglesAndArea) {
    struct Case {
        const char* name;
        engine::Vector2 size;
        float fillAmount;
        bool fill;
        bool invert;
        float radius; // inverted only
        engine::Vector2 offset;
        // A negative count means the number of triangles is not checked and the area alone
        // decides.
        int triangles;
        double area;
    };
    const double rect = 300.0 * 200.0;
    // A partly filled disc has one triangle fewer than its share of the 360 segments, so fill 0.5
    // gives 179, not 180. The ring needs two triangles per segment, hence 720. An inverted
    // circle's hole is half its radius field here: 160 cuts a hole of 80 out of the 60000
    // rectangle.
    const Case cases[] = {
        {"a full disc", {200.f, 200.f}, 1.f, true, false, 0.f, {}, 360, PolygonArea(360, 100.0)},
        {"a disc moved off centre", {200.f, 200.f}, 1.f, true, false, 0.f, {30.f, -20.f}, 360, PolygonArea(360, 100.0)},
        {"half a disc", {200.f, 200.f}, 0.5f, true, false, 0.f, {}, 179, PolygonArea(360, 100.0) * 179.0 / 360.0},
        {"fill 0 draws nothing", {200.f, 200.f}, 0.f, true, false, 0.f, {}, 0, 0.0},
        {"a ring 5 wide", {200.f, 200.f}, 1.f, false, false, 0.f, {}, 720, PolygonArea(360, 100.0) - PolygonArea(360, 95.0)},
        {"inverted at radius 0 covers the rectangle", {300.f, 200.f}, 1.f, true, true, 0.f, {}, 2, rect},
        {"inverted round a centred hole", {300.f, 200.f}, 1.f, true, true, 160.f, {}, -1, rect - PolygonArea(360, 80.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RectTransform& rt = MakeRect("Circle", c.size);
        auto* circle = rt.gameObject().AddComponent<UICircle>();
        circle->color = engine::Color{0.2f, 0.4f, 0.6f, 0.8f};
        circle->SetFillAmount(c.fillAmount);
        circle->fill = c.fill;
        circle->invert = c.invert;
        circle->SetRadius(c.radius);
        circle->offset = c.offset;
        const engine::VertexHelper& mesh = circle->mesh();
        if (c.triangles >= 0) {
            EXPECT_EQ(mesh.triangleCount(), c.triangles);
        }
        // The relative part allows about 3.1 for the full disc, where one lost triangle would cost
        // about 87. The absolute part keeps a tolerance for the row whose area is 0.
        EXPECT_NEAR(MeshArea(mesh), c.area, c.area * 1e-4 + 1e-3) << "no overlap, no gap";
        for (const engine::UIVertex& v : mesh.vertices())
            ASSERT_EQ(v.color, circle->color);
        engine::Object::DestroyImmediate(&rt.gameObject());
    }
}

// The corner fans tile the rectangle exactly while the hole is centred; a moved hole (the game
// over's) overlaps into the hole where the nearest corner changes, which an opaque overlay hides.
TEST_F(WidgetImageTest, AnInvertedCircleHidesItsRectangleOutsideACentredHoleAndNothingInside) {
    struct Case {
        const char* name;
        float radius;
        engine::Vector2 offset;
    };
    // The hole radii come out as 80, 30 and 350. The last exceeds the 180.3 from the centre to a
    // corner, so no sampled point may be covered there.
    const Case cases[] = {
        {"centred", 160.f, {}},
        {"smaller", 60.f, {}},
        {"a hole wider than the rectangle", 700.f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RectTransform& rt = MakeRect("Iris", {300.f, 200.f}); // 390..690 x 860..1060
        auto* circle = rt.gameObject().AddComponent<UICircle>();
        circle->invert = true;
        circle->SetRadius(c.radius);
        circle->offset = c.offset;
        const float r = c.radius * 0.5f; // the pivot's x times the radius
        const engine::Vector2 centre = engine::Vector2{540.f, 960.f} + c.offset;
        // Mismatches are counted over a grid of 50 by 34 points, so a broken mesh gives one
        // failure per row instead of one per point.
        int wrong = 0;
        for (float x = 391.f; x < 690.f; x += 6.f) {
            for (float y = 861.f; y < 1060.f; y += 6.f) {
                const float d = engine::Vector2::Distance({x, y}, centre);
                if (std::abs(d - r) < 1.f) continue; // the polygon's edge lies inside the true circle
                if (circle->Covers({x, y}) != (d > r)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
        // This point is 160 from the centre, beyond the holes of 80 and 30, so a test of distance
        // alone would call it covered. The rectangle's left edge at 390 must rule it out.
        EXPECT_FALSE(circle->Covers({380.f, 960.f})) << "outside its rectangle";
        engine::Object::DestroyImmediate(&rt.gameObject());
    }
}

TEST_F(WidgetImageTest, TheCircleRebuildsWhenItsFieldsChange) {
    engine::RectTransform& rt = MakeRect("Circle", {100.f, 100.f});
    auto* circle = rt.gameObject().AddComponent<UICircle>();
    EXPECT_EQ(circle->mesh().triangleCount(), 360);
    // Asking for the mesh builds it and clears the dirty flag; the setter below raises the flag
    // again, and the next request rebuilds with 0.25 * 360 - 1 = 89 triangles.
    EXPECT_FALSE(circle->verticesDirty());
    circle->SetFillAmount(0.25f);
    EXPECT_TRUE(circle->verticesDirty());
    EXPECT_EQ(circle->mesh().triangleCount(), 89);
    circle->segments = 4; // a field written directly, as content and the host's `set` do
    circle->SetFillAmount(1.f);
    EXPECT_EQ(circle->mesh().triangleCount(), 4);
    EXPECT_EQ(circle->mesh().vertices().front().uv0, (engine::Vector2{0.f, 1.f}));
}

TEST_F(WidgetImageTest, TiledImagesKeepSquareTilesAndScroll) {
    struct Case {
        const char* name;
        engine::Vector2 size;
        float tileScale;
        engine::Rect uv;
    };
    // The shorter side gets `tileScale` tiles and the longer side as many of the same size as fit.
    // At 400 x 100 and scale 2 a tile is 50 wide, giving 8 by 2. The offset is left alone, and a
    // zero side leaves the whole rectangle unchanged.
    const Case cases[] = {
        {"wide", {400.f, 100.f}, 2.f, {0.25f, 0.5f, 8.f, 2.f}},
        {"tall", {100.f, 400.f}, 2.f, {0.25f, 0.5f, 2.f, 8.f}},
        {"square", {100.f, 100.f}, 3.f, {0.25f, 0.5f, 3.f, 3.f}},
        {"collapsed keeps what it had", {0.f, 100.f}, 2.f, {0.25f, 0.5f, 1.f, 1.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RectTransform& rt = MakeRect("Tiles", c.size);
        auto* tiles = rt.gameObject().AddComponent<FixTileRawImage>();
        tiles->tileScale = c.tileScale;
        tiles->uvRect = {0.25f, 0.5f, 1.f, 1.f};
        Frame();
        EXPECT_EQ(tiles->uvRect, c.uv);
        engine::Object::DestroyImmediate(&rt.gameObject());
    }

    engine::RectTransform& rt = MakeRect("Tiles", {400.f, 100.f});
    auto* tiles = rt.gameObject().AddComponent<FixTileRawImage>();
    Frame();
    rt.sizeDelta = {100.f, 200.f}; // a new shape is noticed on the next frame
    // The speed is set after the first frame, so a single frame of scrolling counts: 0.6 / 60 =
    // 0.01 and -1.2 / 60 = -0.02.
    tiles->scrollSpeed = {0.6f, -1.2f};
    Frame();
    EXPECT_FLOAT_EQ(tiles->uvRect.width, 1.f);
    EXPECT_FLOAT_EQ(tiles->uvRect.height, 2.f);
    EXPECT_NEAR(tiles->uvRect.x, 0.01f, 1e-6f);
    EXPECT_NEAR(tiles->uvRect.y, -0.02f, 1e-6f);

    tiles->texture = "Textures/Tile";
    // Full alpha first, so the zero alpha checked below can come only from RemoveTexture.
    tiles->color = engine::Color::white();
    EXPECT_TRUE(tiles->HasTexture());
    tiles->RemoveTexture();
    EXPECT_FALSE(tiles->HasTexture());
    EXPECT_EQ(tiles->color.a, 0.f);

    auto* scroll = MakeRect("Scroll", {10.f, 10.f}).gameObject().AddComponent<RawImageScroll>();
    Frames(30);
    EXPECT_EQ(scroll->uvRect, (engine::Rect{0.f, 0.f, 1.f, 1.f})) << "no speed, no move";
    scroll->scrollSpeed = {1.f, 0.5f};
    // Thirty frames are half a second, so the speeds 1 and 0.5 move the offset by 0.5 and 0.25.
    // The tolerance absorbs the rounding of thirty additions.
    Frames(30);
    EXPECT_NEAR(scroll->uvRect.x, 0.5f, 1e-4f);
    EXPECT_NEAR(scroll->uvRect.y, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(scroll->uvRect.width, 1.f);
}

TEST_F(WidgetImageTest, SmallHelpersDoTheirOneThing) {
    // A square image stretched over its parent's height takes that height as its width.
    engine::RectTransform& bar = MakeRect("Bar", {300.f, 80.f});
    engine::RectTransform& icon = MakeRect("Icon", {0.f, 0.f}, &bar.gameObject());
    // Anchored from the parent's bottom to its top with no extra size, the icon is 80 tall but 0
    // wide until the component sets its width.
    icon.anchorMin = {0.5f, 0.f};
    icon.anchorMax = {0.5f, 1.f};
    auto* square = icon.gameObject().AddComponent<ImageFixedRect>();
    square->alwaysSquareH = true;
    Frames(3);
    EXPECT_EQ(icon.rect().size(), (engine::Vector2{80.f, 80.f}));

    auto* unmaskable = MakeRect("Badge", {10.f, 10.f}).gameObject().AddComponent<UnmaskableImage>();
    EXPECT_FALSE(unmaskable->maskable);

    struct LabelCase {
        const char* prefix;
        float value;
        const char* text;
    };
    auto* label = MakeRect("Label", {100.f, 20.f}).gameObject().AddComponent<engine::Text>();
    auto* sliderValue = label->gameObject().AddComponent<SliderValue>();
    sliderValue->valueText = label;
    // An empty prefix shows the bare number, otherwise the number replaces {0}. Whole values lose
    // their decimals, and 0.1f must not print its float error.
    const LabelCase labels[] = {{"", 0.5f, "0.5"}, {"", 3.f, "3"}, {"Volume {0}", 0.1f, "Volume 0.1"}, {"{0}%", 75.f, "75%"}};
    for (const LabelCase& c : labels) {
        SCOPED_TRACE(c.prefix);
        sliderValue->prefix = c.prefix;
        sliderValue->SetText(c.value);
        EXPECT_EQ(label->text, c.text);
    }

    // A list 400 tall in a view 100 tall: scrolled to its bottom, the check calls back.
    engine::RectTransform& view = MakeRect("List", {100.f, 100.f});
    engine::RectTransform& content = MakeRect("Content", {100.f, 400.f}, &view.gameObject(), {0.5f, 1.f});
    content.anchorMin = content.anchorMax = {0.5f, 1.f};
    auto* list = view.gameObject().AddComponent<engine::ScrollRect>();
    list->content = &content;
    auto* check = view.gameObject().AddComponent<ScrollEndCheck>();
    check->scrollRect = list;
    int ends = 0;
    check->onScrolled.AddListener([&] { ++ends; });
    // The event finds its target by component and method name, so these strings must match the
    // names registered for ScrollEndCheck.
    list->onValueChanged.AddCall(&view.gameObject(), "ScrollEndCheck", "Check");
    Frame();
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1.f) << "at its top";
    check->Check();
    EXPECT_EQ(ends, 0);
    // Position 1 is the top and 0 the bottom. With 300 pixels to scroll, 0.005 stops 1.5 pixels
    // short of the bottom and still counts as the end.
    list->SetVerticalNormalizedPosition(0.005f);
    Frame(); // the move raises the change event
    EXPECT_EQ(ends, 1);
    list->SetVerticalNormalizedPosition(0.5f);
    Frame();
    EXPECT_EQ(ends, 1);
}

} // namespace
} // namespace widget_test
