/*
 * Checks the UI layer from layout to input: rects and canvas scaling, raycasts, buttons, drags,
 * label wrapping, sliders and loading from scene JSON. Widgets are built under a canvas, and their
 * screen rects, in pixels from the bottom left, decide what a pointer hits; canvas groups above
 * them then change alpha, blocking and interaction. Rects, hits and line counts are read straight
 * after a change, but queued touches and the syncing between transforms and anchored positions
 * need frames to run. Several tests walk a table of cases, and where the cases share widgets each
 * one undoes its change before the next.
 */
#include "Io2dFixture.h"
#include "platform/ComponentRegistry.h"
#include "platform/Content.h"
#include "platform/UIEvents.h"

#include <cmath>
#include <functional>

namespace io2d_test {
namespace {

class UITest : public Io2dTest {};

// Layout is float arithmetic with scales and fractions, so rects are compared with a small
// tolerance and not for equality.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(UITest, ScreenRectsFollowAnchorsPivotsNestingAndScale) {
    GameObject& canvas = MakeCanvas("Canvas"); // 1080 x 1920 at scale 1
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;
    };
    // The size is the anchors' span of the parent plus sizeDelta, and the pivot sits at its anchor
    // point plus anchoredPosition. For the top-right corner the pivot is at 1080 - 8 = 1072 and
    // 1920 - 15 = 1905; taking off the 100 x 50 size gives 972, 1855. The stretched row is 1080 -
    // 20 = 1060 wide and 1920 - 40 = 1880 high, leaving margins of 10 and 20.
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0.f, 0.f}, {200.f, 100.f}, {440.f, 910.f, 200.f, 100.f}},
        {"pivot bottom-left, moved",
         {.5f, .5f},
         {.5f, .5f},
         {0.f, 0.f},
         {10.f, 20.f},
         {200.f, 100.f},
         {550.f, 980.f, 200.f, 100.f}},
        {"stretched with margins", {0.f, 0.f}, {1.f, 1.f}, {.5f, .5f}, {0.f, 0.f}, {-20.f, -40.f}, {10.f, 20.f, 1060.f, 1880.f}},
        {"top-right corner", {1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {-8.f, -15.f}, {100.f, 50.f}, {972.f, 1855.f, 100.f, 50.f}},
        {"bottom strip", {0.f, 0.f}, {1.f, 0.f}, {.5f, 0.f}, {0.f, 0.f}, {0.f, 200.f}, {0.f, 0.f, 1080.f, 200.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = MakeRect(c.name, canvas, c.sizeDelta, c.anchoredPosition, c.pivot);
        // The anchors change after the widget is made and no frame runs before the check, so the
        // rect must follow its fields at once.
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        ExpectRect(rt.ScreenRect(), c.expected);
    }

    // A top-left child of a panel moved right of the centre.
    RectTransform& panel = MakeRect("Panel", canvas, {400.f, 300.f}, {100.f, 0.f});
    // The centre is at 540 + 100 = 640 and 960; half of 400 x 300 back from it is 440, 810.
    ExpectRect(panel.ScreenRect(), {440.f, 810.f, 400.f, 300.f});
    RectTransform& corner = MakeRect("Corner", panel.gameObject(), {50.f, 50.f}, {10.f, -10.f}, {0.f, 1.f});
    corner.anchorMin = corner.anchorMax = {0.f, 1.f};
    // The panel's top-left corner is 440, 1110, so the pivot lies at 450, 1100. With pivot y at 1
    // the widget hangs below that point, and its bottom is 1050.
    ExpectRect(corner.ScreenRect(), {450.f, 1050.f, 50.f, 50.f});
    // Local points count from the pivot at 450, 1100, so this one is 25 to the right and 25 down.
    // The next line runs the same pair the other way.
    EXPECT_EQ(corner.ScreenToLocalPoint({475.f, 1075.f}), Vector2(25.f, -25.f));
    EXPECT_EQ(corner.LocalToScreenPoint({25.f, -25.f}), Vector2(475.f, 1075.f));

    // Local scale grows a widget around its pivot, and its children with it.
    RectTransform& grown = MakeRect("Grown", canvas, {100.f, 100.f});
    grown.SetLocalScale({2.f, 2.f, 1.f});
    // Doubling 100 around the centre at 540, 960 spreads it to 440..640 and 860..1060.
    ExpectRect(grown.ScreenRect(), {440.f, 860.f, 200.f, 200.f});
    RectTransform& fill = MakeRect("Fill", grown.gameObject(), {0.f, 0.f});
    fill.anchorMin = {0.f, 0.f};
    fill.anchorMax = {1.f, 1.f};
    // The stretched child is 100 units in its parent's own space and picks up the parent's scale
    // of 2 on screen.
    ExpectRect(fill.ScreenRect(), {440.f, 860.f, 200.f, 200.f});
    RectTransform& dot = MakeRect("Dot", grown.gameObject(), {10.f, 10.f}, {10.f, 0.f});
    // Both offset and size are scaled by the parent: the centre is 540 + 10 * 2 = 560, and 20
    // pixels around it start at 550.
    ExpectRect(dot.ScreenRect(), {550.f, 950.f, 20.f, 20.f});

    // Widths set through the anchors' span, and a rect with no canvas above it.
    fill.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 60.f);
    // The span already supplies the parent's 100 units, so a width of 60 needs a sizeDelta of 60 -
    // 100 = -40. The rect below is in local units, without the parent's scale.
    EXPECT_FLOAT_EQ(fill.sizeDelta.x, -40.f);
    EXPECT_FLOAT_EQ(fill.rect().width, 60.f);
    GameObject& loose = GameObject::Create("Loose");
    auto* looseRect = loose.AddComponent<RectTransform>();
    EXPECT_FALSE(looseRect->IsOnCanvas());
    // With no canvas above it there is no screen to lay out on, and the result is an empty rect.
    ExpectRect(looseRect->ScreenRect(), {});
}

TEST_F(UITest, CanvasScalerMatchesWidthOrHeight) {
    // A match of 0 takes the width ratio, 1 takes the height ratio, and values between blend them
    // as powers. At 540 x 1920 against 1080 x 1920 the ratios are 0.5 and 1, so a match of 0.5
    // gives 0.5^0.5 * 1^0.5, about 0.707, not the average 0.75. The constant mode uses its own
    // factor whatever the screen size.
    const struct {
        int width, height;
        CanvasScaler::ScaleMode mode;
        Vector2 reference;
        float match;
        float constant;
        float scale;
    } cases[] = {
        {1080, 1920, CanvasScaler::ScaleMode::ScaleWithScreenSize, {720.f, 1280.f}, 0.f, 1.f, 1.5f},
        {540, 1920, CanvasScaler::ScaleMode::ScaleWithScreenSize, {1080.f, 1920.f}, 0.f, 1.f, 0.5f},
        {540, 1920, CanvasScaler::ScaleMode::ScaleWithScreenSize, {1080.f, 1920.f}, 1.f, 1.f, 1.f},
        {540, 1920, CanvasScaler::ScaleMode::ScaleWithScreenSize, {1080.f, 1920.f}, 0.5f, 1.f, std::sqrt(0.5f)},
        {1920, 1080, CanvasScaler::ScaleMode::ConstantPixelSize, {1080.f, 1920.f}, 0.f, 2.f, 2.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
        // Each row builds the same three objects again, so it starts from a reset engine, and the
        // screen size is set after the reset and before the canvas exists.
        Engine::Reset();
        Device::SetScreenSize(c.width, c.height);
        GameObject& canvas = MakeCanvas("Canvas", c.reference, c.match);
        auto* scaler = canvas.GetComponent<CanvasScaler>();
        scaler->uiScaleMode = c.mode;
        scaler->scaleFactor = c.constant;
        EXPECT_NEAR(canvas.GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-4f);
        // The canvas rect is in canvas units, the screen divided by the scale: 1080 / 1.5 = 720 in
        // the first row.
        const Rect canvasRect = static_cast<RectTransform&>(canvas.transform()).rect();
        EXPECT_NEAR(canvasRect.width, static_cast<float>(c.width) / c.scale, 1e-2f);
        EXPECT_NEAR(canvasRect.height, static_cast<float>(c.height) / c.scale, 1e-2f);
        // A 100-unit square is 100 * scale pixels; a stretched panel is the whole screen.
        EXPECT_NEAR(MakeRect("Square", canvas, {100.f, 100.f}).ScreenRect().width, 100.f * c.scale, 1e-3f);
        RectTransform& full = MakeRect("Full", canvas, {0.f, 0.f});
        full.anchorMin = {0.f, 0.f};
        full.anchorMax = {1.f, 1.f};
        ExpectRect(full.ScreenRect(), {0.f, 0.f, static_cast<float>(c.width), static_cast<float>(c.height)});
        // The canvas object carries the scale as its local scale.
        Frame();
        // The scale factor and rects above were right before any frame; the transform's copy of
        // the scale is checked after one has run.
        EXPECT_NEAR(canvas.transform().localScale().x, c.scale, 1e-4f);
    }
}

TEST_F(UITest, PointerIsOverUIOnlyOnLiveRaycastTargetsThatCanvasGroupsLetThrough) {
    GameObject& canvas = MakeCanvas("Canvas");
    auto* hudGroup = canvas.AddComponent<CanvasGroup>();
    RectTransform& page = MakeRect("Page", canvas, {400.f, 400.f});
    page.anchorMin = {0.f, 0.f};
    page.anchorMax = {1.f, 1.f};
    Image& panel = MakeImage("Panel", page.gameObject(), {200.f, 200.f}); // screen 440..640 x 860..1060
    // The outside point is right of the panel's edge at 640 but still on the full-screen page,
    // which has no graphic and so does not count.
    const Vector2 inside{540.f, 960.f}, outside{700.f, 960.f};
    ASSERT_TRUE(EventSystem::IsPointerOverUI(inside));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(outside));

    // The label covers 490..590 x 540..580, so the point 540, 560 in the last rows hits it and
    // misses the panel.
    Text& label = *MakeRect("Label", canvas, {100.f, 40.f}, {0.f, -400.f}).gameObject().AddComponent<Text>();
    const struct {
        const char* name;
        std::function<void(bool)> set; // true applies the change, false undoes it
        Vector2 point;
        bool over;
    } cases[] = {
        {"not a raycast target", [&](bool on) { panel.raycastTarget = !on; }, inside, false},
        {"image disabled", [&](bool on) { panel.SetEnabled(!on); }, inside, false},
        {"object inactive", [&](bool on) { panel.gameObject().SetActive(!on); }, inside, false},
        {"parent inactive", [&](bool on) { page.gameObject().SetActive(!on); }, inside, false},
        {"canvas disabled", [&](bool on) { canvas.GetComponent<Canvas>()->SetEnabled(!on); }, inside, false},
        {"group lets the pointer through", [&](bool on) { hudGroup->blocksRaycasts = !on; }, inside, false},
        {"a transparent group still blocks", [&](bool on) { hudGroup->alpha = on ? 0.f : 1.f; }, inside, true},
        {"a disabled group does nothing",
         [&](bool on) {
             // The group is told to let the pointer through and is disabled in the same step. The
             // panel must still block, which shows that a disabled group's settings are ignored.
             hudGroup->blocksRaycasts = !on;
             hudGroup->SetEnabled(!on);
         },
         inside, true},
        {"scaled to nothing", [&](bool on) { panel.transform().SetLocalScale(on ? Vector3{} : Vector3::one()); }, inside, false},
        {"a text label counts", [](bool) {}, {540.f, 560.f}, true},
        {"a text label that is no target", [&](bool on) { label.raycastTarget = !on; }, {540.f, 560.f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(true);
        EXPECT_EQ(EventSystem::IsPointerOverUI(c.point), c.over);
        c.set(false);
        // With the change undone the panel must catch the pointer again, so a row that fails to
        // restore its state shows up here and not in a later row.
        EXPECT_TRUE(EventSystem::IsPointerOverUI(inside));
    }

    // A group that ignores its parents is not blocked by them.
    auto* pageGroup = page.gameObject().AddComponent<CanvasGroup>();
    // The page's own group lets raycasts hit, but the group above it on the canvas does not, and
    // the stricter one wins until the page ignores its parents.
    hudGroup->blocksRaycasts = false;
    EXPECT_FALSE(EventSystem::IsPointerOverUI(inside));
    pageGroup->ignoreParentGroups = true;
    EXPECT_TRUE(EventSystem::IsPointerOverUI(inside));
    hudGroup->alpha = 0.5f;
    pageGroup->alpha = 0.5f;
    // Ignoring parents cuts off their alpha as well, leaving the page's own 0.5. Once they count
    // again, the two multiply to 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(panel.EffectiveAlpha(), 0.5f);
    pageGroup->ignoreParentGroups = false;
    EXPECT_FLOAT_EQ(panel.EffectiveAlpha(), 0.25f);

    // A graphic outside any canvas never counts.
    GameObject& stray = GameObject::Create("Stray");
    // The object has a rect and an image like any widget, so the missing canvas is what rules it
    // out.
    stray.AddComponent<RectTransform>();
    stray.AddComponent<Image>();
    EXPECT_FALSE(stray.GetComponent<Image>()->IsRaycastable());
}

TEST_F(UITest, RaycastsListHitsFrontFirst) {
    GameObject& popupCanvas = MakeCanvas("Popups");
    // This canvas is made first, so its place at the head of the list comes from the sorting
    // order. Within one canvas the later sibling is in front.
    popupCanvas.GetComponent<Canvas>()->sortingOrder = 5;
    MakeImage("Popup", popupCanvas, {50.f, 50.f});
    GameObject& canvas = MakeCanvas("Canvas");
    MakeImage("Back", canvas, {300.f, 300.f});
    MakeImage("Front", canvas, {300.f, 300.f});
    std::string names;
    for (const UIRaycastHit& hit : EventSystem::RaycastAll({540.f, 960.f}))
        names += hit.graphic->name() + " ";
    EXPECT_EQ(names, "Popup Front Back ");
    // The popup spans 515..565, so x 600 misses it, while both 300-wide images, on 390..690, are
    // under the point.
    ASSERT_NE(EventSystem::FrontObjectAt({600.f, 960.f}), nullptr);
    EXPECT_EQ(EventSystem::FrontObjectAt({600.f, 960.f})->name(), "Front");
    EXPECT_EQ(EventSystem::FrontObjectAt({10.f, 10.f}), nullptr);
}

TEST_F(UITest, UIObjectsSitAtTheirScreenPixelsAndTransformMovesMoveTheAnchoredPosition) {
    GameObject& canvas = MakeCanvas("Canvas", {720.f, 1280.f}); // scale 1.5
    Image& icon = MakeImage("Icon", canvas, {40.f, 40.f}, {100.f, 50.f});
    Frame();
    // The canvas centre is 540, 960, and the anchored 100, 50 becomes 150, 75 pixels at scale 1.5.
    EXPECT_EQ(Vector2(icon.transform().position()), Vector2(540.f + 150.f, 960.f + 75.f));
    // Code moves the icon through its Transform, 30 pixels right (20 canvas units).
    icon.transform().SetPosition({720.f, 1035.f, 0.f});
    Frame();
    // The frame turns the new position back into canvas units: (720 - 540) / 1.5 = 120 and (1035 -
    // 960) / 1.5 = 50. Without it the anchored position would still hold the old place when the
    // layout is read.
    EXPECT_EQ(static_cast<RectTransform&>(icon.transform()).anchoredPosition, Vector2(120.f, 50.f));
    EXPECT_NEAR(icon.ScreenRect().center().x, 720.f, 1e-3f);
    EXPECT_EQ(Vector2(icon.transform().position()), Vector2(720.f, 1035.f));
}

TEST_F(UITest, ButtonsClickOnlyWhenActiveInteractableAndNotBlocked) {
    GameObject& canvas = MakeCanvas("Canvas");
    RectTransform& panel = MakeRect("Panel", canvas, {500.f, 500.f});
    auto* group = panel.gameObject().AddComponent<CanvasGroup>();
    Image& image = MakeImage("Buy", panel.gameObject(), {100.f, 60.f});
    auto* button = image.gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // A click by path says why it failed, and when a group is the cause the message names the
    // group's object, not just the button's. An inactive parent reads the same as an inactive
    // button.
    const struct {
        const char* path;
        std::function<void(bool)> set;
        bool ok;
        const char* message;
    } cases[] = {
        {"Canvas/Panel/Buy", [](bool) {}, true, "clicked 'Canvas/Panel/Buy'"},
        {"Canvas/Panel/Nope", [](bool) {}, false, "no object 'Canvas/Panel/Nope'"},
        {"Canvas/Panel", [](bool) {}, false, "'Canvas/Panel' has no Button"},
        {"Canvas/Panel/Buy", [&](bool on) { button->interactable = !on; }, false, "'Canvas/Panel/Buy' is not interactable"},
        {"Canvas/Panel/Buy", [&](bool on) { group->interactable = !on; }, false,
         "'Canvas/Panel/Buy' is not interactable (canvas group on 'Canvas/Panel')"},
        {"Canvas/Panel/Buy", [&](bool on) { group->blocksRaycasts = !on; }, false,
         "'Canvas/Panel/Buy' is blocked by the canvas group on 'Canvas/Panel'"},
        {"Canvas/Panel/Buy", [&](bool on) { image.gameObject().SetActive(!on); }, false, "'Canvas/Panel/Buy' is not active"},
        {"Canvas/Panel/Buy", [&](bool on) { panel.gameObject().SetActive(!on); }, false, "'Canvas/Panel/Buy' is not active"},
        {"Canvas/Panel/Buy", [&](bool on) { button->SetEnabled(!on); }, false, "'Canvas/Panel/Buy' has its Button disabled"},
    };
    int expectedClicks = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        c.set(true);
        const ClickResult result = UI::Click(c.path);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.message, c.message);
        // Button::Click follows the same rules (the rows naming other objects leave the button clickable).
        const bool buttonClickable = c.ok || std::string(c.path) != "Canvas/Panel/Buy";
        EXPECT_EQ(button->Click(), buttonClickable);
        // Both ways of clicking raise the same event. The first row adds 2; the two rows with
        // another path add 1 each, from the direct click; the others add none. The total ends at
        // 4.
        expectedClicks += (c.ok ? 1 : 0) + (buttonClickable ? 1 : 0);
        EXPECT_EQ(clicks, expectedClicks);
        c.set(false);
    }
}

// Writes the drag callbacks into one list, so a test can compare their order, their number and the
// horizontal steps in a single check.
class DragRecorder : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
  public:
    std::vector<std::string> events;
    void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
    // The cast drops any fraction, so whole-pixel steps give exact strings such as "drag 30".
    void OnDrag(const PointerEventData& e) override { events.push_back("drag " + std::to_string(static_cast<int>(e.delta.x))); }
    void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
};

TEST_F(UITest, TapsOnAButtonClickItAndDragsOrReleasesElsewhereDoNot) {
    GameObject& canvas = MakeCanvas("Canvas");
    RectTransform& list = MakeRect("List", canvas, {600.f, 600.f});
    auto* recorder = list.gameObject().AddComponent<DragRecorder>();
    Image& image = MakeImage("Item", list.gameObject(), {200.f, 200.f}); // 440..640 x 860..1060
    auto* button = image.gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    };

    Input::QueueTap({540.f, 960.f});
    // Two frames cover the press and the lift, and the click has arrived by then. The touch itself
    // is gone one frame later.
    frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(EventSystem::IsFingerOverUI(0)); // the ended touch is still there this frame
    frames(1);
    EXPECT_FALSE(EventSystem::IsFingerOverUI(0));

    // Pressed on the button, lifted outside it: no click (the list's drag takes it).
    Input::QueueTouch(0, TouchPhase::Began, {540.f, 960.f});
    // At 900 the finger is off the button, which ends at 640, and off the list too, which ends at
    // 840.
    Input::QueueTouch(0, TouchPhase::Ended, {900.f, 960.f});
    frames(2);
    EXPECT_EQ(clicks, 1);

    // A drag beyond the threshold goes to the list and is no click, even back on the button.
    recorder->events.clear();
    // 60 pixels in 2 steps makes each delta 30. The lift at 600 is still on the button, which ends
    // at 640, so the missing click is due to the drag and not to where the finger came up.
    Input::QueueDrag({540.f, 960.f}, {600.f, 960.f}, 2);
    frames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"begin", "drag 30", "drag 30", "end"}));

    // Not interactable: the tap reaches it but does nothing.
    button->interactable = false;
    Input::QueueTap({540.f, 960.f});
    frames(2);
    EXPECT_EQ(clicks, 1);
}

// Holds a layer mask field the way a game component does.
class TapMaskHolder : public Behaviour {
  public:
    LayerMask tapLayers;
    // The visitor gets the field under the name that scene files use for it; another name here
    // would leave the JSON value unmatched.
    template <class V> void Reflect(V& v) { v.Field("tapLayers", tapLayers); }
};
// Registers the type, so the scene test below can ask for it by name in a component's "type".
NIBU_COMPONENT(TapMaskHolder);

TEST_F(UITest, ALabelCountsExplicitBreaksAndWrapsByItsWidth) {
    // Font size 20: ASCII 10 wide, other code points 20.
    const struct {
        const char* text;
        float width;
        int lines;
    } cases[] = {
        {"", 100.f, 1},
        {"one\ntwo\nthree\nfour", 0.f, 4},
        {"a\n\nb", 100.f, 3},
        {"abcdefghij", 100.f, 1},  // exactly the width
        {"abcdefghijk", 100.f, 2}, // a word wider than the line breaks between characters
        {"aaaa bbbb", 100.f, 1},   // 40 + 10 + 40
        {"aaaa bbbbbb", 100.f, 2}, // the second word moves down whole
        {"aaaa bbbbbb\ncc", 100.f, 3},
        {"aaaa          ", 50.f, 1},                                                // trailing spaces never wrap
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe6\x97\xa5\xe6\x9c\xac", 100.f, 1}, // five CJK, 100
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 100.f, 2},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 50.f, 3},
        {"ab\xe6\x97\xa5\xe6\x9c\xac", 50.f, 2},                        // CJK breaks next to a word: 20 + 20, then 20
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 100.f, 2}, // accented letters are 20 and stay one word
        {"\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80", 40.f, 2},  // emoji, 20 each
        {"aaaa bbbbbb", 0.f, 1},                                        // no width: no wrapping
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        EXPECT_EQ(Text::LineCountIn(c.text, 20, c.width), c.lines);
    }

    // A label measures in its own rect, which follows the layout.
    GameObject& canvas = MakeCanvas("Canvas");
    RectTransform& rect = MakeRect("Label", canvas, {100.f, 40.f});
    auto* label = rect.gameObject().AddComponent<Text>();
    label->fontSize = 20;
    label->text = "aaaa bbbbbb";
    // The text is 40 + 10 + 60 = 110 wide, just over the label's 100.
    EXPECT_EQ(label->LineCount(), 2);
    // At 200 wide the 110 fits on one line. Font size 40 then doubles the text to 220, which wraps
    // again; no frame is needed for either change.
    rect.sizeDelta.x = 200.f;
    EXPECT_EQ(label->LineCount(), 1);
    label->fontSize = 40;
    EXPECT_EQ(label->LineCount(), 2);
}

TEST_F(UITest, ASliderKeepsItsValueInRangeAndReportsChanges) {
    GameObject& canvas = MakeCanvas("Canvas");
    auto* slider = MakeRect("Slider", canvas, {300.f, 20.f}).gameObject().AddComponent<Slider>();
    slider->minValue = 0.f;
    slider->maxValue = 10.f;
    int changes = 0;
    slider->onValueChanged.AddListener([&] { ++changes; });
    // The listener's count is not reset between rows, so the last column is a running total and
    // the order of rows matters. Setting 5 twice counts once, 20 stops at 10, and 2.4 rounds to 2,
    // which makes the following 2 no change. NaN compares false with both limits and would slip
    // through a plain clamp; here it must read as 0.
    const struct {
        float set;
        bool whole;
        float value;
        int changes;
    } cases[] = {
        {5.f, false, 5.f, 1}, {5.f, false, 5.f, 1}, {20.f, false, 10.f, 2}, {-3.f, false, 0.f, 3},
        {2.6f, true, 3.f, 4}, {2.4f, true, 2.f, 5}, {2.f, true, 2.f, 5},    {std::nanf(""), false, 0.f, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        slider->wholeNumbers = c.whole;
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value);
        EXPECT_EQ(changes, c.changes);
    }
    // The last row left wholeNumbers off, so 7.5 is kept as it is, and its share of the range is
    // 7.5 / 10 = 0.75.
    slider->SetValueWithoutNotify(7.5f);
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.75f);
    EXPECT_EQ(changes, 6);
    // Narrowing the range narrows what the value reads.
    slider->maxValue = 5.f;
    // The 7.5 set above now reads as 5 with no further call to SetValue.
    EXPECT_FLOAT_EQ(slider->value(), 5.f);

    // The group sits on the canvas, not on the slider, so a parent's setting must reach the widget
    // below it.
    auto* group = canvas.AddComponent<CanvasGroup>();
    EXPECT_TRUE(slider->IsInteractable());
    group->interactable = false;
    EXPECT_FALSE(slider->IsInteractable());
}

TEST_F(UITest, WidgetsCollidersAndCamerasLoadFromSceneFiles) {
    // Fields are matched by name: enums are written as their names, vectors as arrays, and event
    // bindings as a target path, a component and a method. Tap layers may be strings or numbers.
    // Relay is the shared target of both bindings, so its click count shows that they ran.
    const ContentJson doc = ContentJson::parse(R"({"objects": [
      {"name": "Canvas", "components": [
         {"type": "RectTransform"},
         {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 2}},
         {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [720, 1280],
                                             "matchWidthOrHeight": 1}},
         {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": true, "blocksRaycasts": true}}],
       "children": [
         {"name": "Open", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                                 "anchoredPosition": [-10, -10], "sizeDelta": [100, 50]}},
            {"type": "Image", "fields": {"sprite": "UI/open", "color": "#FF0000", "raycastTarget": true}},
            {"type": "Button", "fields": {"interactable": true,
               "onClick": [{"target": "Canvas/Relay", "component": "Button", "method": "Click"}]}}]},
         {"name": "Relay", "components": [{"type": "RectTransform"}, {"type": "Button"},
            {"type": "Text", "fields": {"text": "Hello", "font": "Rounded", "fontSize": 30, "raycastTarget": false}}]},
         {"name": "Volume", "components": [{"type": "RectTransform"},
            {"type": "Slider", "fields": {"minValue": 1, "maxValue": 5, "wholeNumbers": true, "value": 7,
               "onValueChanged": [{"target": "Canvas/Relay", "component": "Button", "method": "Click"}]}}]}]},
      {"name": "Carrot", "layer": 8, "transform": {"position": [1, 2, 0], "rotation": 90}, "components": [
         {"type": "BoxCollider2D", "fields": {"size": [2, 1], "offset": [0.5, 0], "isTrigger": true}},
         {"type": "CircleCollider2D", "fields": {"radius": 0.25}}]},
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {"orthographicSize": 7}}]},
      {"name": "GameManager", "components": [{"type": "TapMaskHolder", "fields": {"tapLayers": ["8", 9]}}]}
    ]})");
    std::vector<ContentError> errors;
    // The message guards against an empty error list, since reading its first entry would then be
    // invalid.
    ASSERT_TRUE(ContentLoader::BuildScene(doc, "ui.json", errors, nullptr)) << (errors.empty() ? "" : errors[0].ToString());

    // Matching the height: 1920 / 1280 = 1.5 pixels per unit.
    GameObject* open = GameObject::FindByPath("Canvas/Open");
    ASSERT_NE(open, nullptr);
    // The pivot is 10 units, or 15 pixels, in from the top-right corner, at 1065, 1905. The size
    // is 150 x 75 pixels, so the rect starts at 915, 1830.
    ExpectRect(static_cast<RectTransform&>(open->transform()).ScreenRect(), {915.f, 1830.f, 150.f, 75.f});
    EXPECT_EQ(open->GetComponent<Image>()->sprite, "UI/open");
    // The colour gives no alpha of its own, so the 0.5 comes from the canvas's group.
    EXPECT_FLOAT_EQ(open->GetComponent<Image>()->EffectiveAlpha(), 0.5f);
    const Text* text = GameObject::FindByPath("Canvas/Relay")->GetComponent<Text>();
    EXPECT_EQ(text->text, "Hello");
    EXPECT_EQ(text->fontSize, 30);
    int relayed = 0;
    // Open's binding clicks Relay's button, which in turn raises this listener, so the counter
    // proves the whole chain.
    GameObject::FindByPath("Canvas/Relay")->GetComponent<Button>()->onClick.AddListener([&] { ++relayed; });
    EXPECT_TRUE(UI::Click("Canvas/Open").ok);
    EXPECT_EQ(relayed, 1);
    // A stored value past the range reads clamped; a change runs the bound calls.
    auto* volume = GameObject::FindByPath("Canvas/Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(volume->value(), 5.f);
    // With whole numbers on, 2.2 becomes 2. That differs from the 5 read before, so the bound
    // click on Relay runs and the count goes to 2.
    volume->SetValue(2.2f);
    EXPECT_FLOAT_EQ(volume->value(), 2.f);
    EXPECT_EQ(relayed, 2);

    // The box's offset (0.5, 0) turns with the object to (0, 0.5).
    const int mask = GameObject::Find("GameManager")->GetComponent<TapMaskHolder>()->tapLayers;
    // Each listed layer becomes one bit, so "8" and 9 together select both layers; the carrot is
    // on layer 8.
    EXPECT_EQ(mask, (1 << 8) | (1 << 9));
    // Unturned, the box reaches just 0.5 above the object's centre. Turned by 90 degrees it covers
    // x 0.5..1.5 and y 1.5..3.5, so y 3.4 hits it, while the circle of radius 0.25 stays out of
    // reach. At the object's own position both are hit.
    const auto hits = Physics2D::OverlapPointAll({1.f, 2.f + 1.4f}, mask);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_TRUE(hits[0]->isTrigger);
    EXPECT_EQ(Physics2D::OverlapPointAll({1.f, 2.f}, mask).size(), 2u);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, 7.f);
}

} // namespace
} // namespace io2d_test
