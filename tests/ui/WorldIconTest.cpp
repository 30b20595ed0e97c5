// World icons: the visibility hysteresis, edge snapping, the per-type pools across scenes, marker
// loads (inactive, twice, without a template), the arrows' taps, and the controller's share (its
// own arrow list, the editor conversion, the base-scene items' step), on a small UI built in code
// with the sample content's icon templates.

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Statics.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"
#include "ui/CameraManager.h"
#include "ui/TravelIcon.h"
#include "ui/TravelIndicator.h"
#include "ui/UIController.h"
#include "ui/UIIcon.h"
#include "ui/UIIndicator.h"
#include "ui/UIWorldItem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Follows icons that stand on a screen canvas for points in the world. A marker's Load takes a
// free icon from the pool of its type or makes one from a template, UpdateCache moves the icon and
// refreshes its visibility, and Unload hands it back. The fixture builds a camera, nested canvases
// and a controller by hand, and the tests call these steps directly, mostly without running
// frames. Pools, `noInteract` and the manager instance are process-wide state, so tests that
// change the latter two put them back.
constexpr int kScreenW = 1080;
constexpr int kScreenH = 1920;

class WorldIconTest : public enginetest::EngineFixture {
  protected:
    // The sample content supplies the icon templates that the controller names in SetUp.
    WorldIconTest() : EngineFixture(gametest::GameSetup{.content = gametest::Content::Sample}) {}

    void SetUp() override {
        EngineFixture::SetUp();
        // The screen size comes before the camera and canvases, because both the camera's aspect
        // and the pixel positions in the tests depend on it.
        engine::Device::SetScreenSize(kScreenW, kScreenH);
        GameObject& cam = Make("Main Camera");
        cam.tag = "MainCamera";
        // Ten units back from the plane z = 0 where the markers stand, so the camera looks at them
        // from the front.
        cam.transform().SetPosition({0.f, 0.f, -10.f});
        camera_ = cam.AddComponent<engine::Camera>();
        cameras_ = cam.AddComponent<CameraManager>();
        cameras_->thisCam = camera_;

        GameObject& canvas = Make("Canvas");
        canvas.layer = 5;
        canvas.AddComponent<engine::RectTransform>();
        canvasComponent_ = canvas.AddComponent<engine::Canvas>();
        GameObject& worldUI = Make("WorldUI", &canvas);
        auto* worldRect = worldUI.AddComponent<engine::RectTransform>();
        // Anchored to all four corners with no extra size, the world UI covers the whole canvas,
        // so positions under it can be given in screen pixels.
        worldRect->anchorMin = {0.f, 0.f};
        worldRect->anchorMax = {1.f, 1.f};
        worldRect->sizeDelta = {0.f, 0.f};
        worldUI_ = worldUI.AddComponent<engine::Canvas>();

        ui_ = Make("UIController").AddComponent<UIController>();
        ui_->uiCanvas = canvasComponent_;
        ui_->worldUI = worldUI_;
        // One template per icon type. A marker looks here for the type it needs, and a type
        // without an entry cannot be loaded.
        ui_->genericIcons = {engine::Template{"worldUI/BasicIcon"}, engine::Template{"worldUI/TravelIcon"}};
        // Brings the new rects up to date by hand, since no frame has run when a test begins.
        engine::RectTransform::SyncLayout();
    }

    /// Half the view width in world units.
    float HalfWidth() const { return camera_->orthographicSize * camera_->aspect(); }

    /// A pinned element of 100 x 100 pixels, its centre at a screen point.
    UIWorldItem& Pinned(Vector2 screenCentre) {
        GameObject& go = Make("Pinned", &worldUI_->gameObject());
        auto* rect = go.AddComponent<engine::RectTransform>();
        // An anchored position counts from the canvas centre, so the screen point (540, 960)
        // becomes (0, 0) and (1080, 960) becomes (540, 0).
        rect->anchoredPosition = screenCentre - Vector2{kScreenW / 2.f, kScreenH / 2.f};
        return *go.AddComponent<UIWorldItem>();
    }

    // Creates the marker at its world position and leaves loading to the test, which can set
    // snapping, conditions or listeners first. Without a parent it is a root object.
    template <class M> M& Marker(const std::string& name, Vector3 world, GameObject* parent = nullptr) {
        GameObject& go = Make(name, parent);
        go.transform().SetPosition(world);
        return *go.AddComponent<M>();
    }

    engine::Camera* camera_ = nullptr;
    CameraManager* cameras_ = nullptr;
    engine::Canvas* canvasComponent_ = nullptr;
    engine::Canvas* worldUI_ = nullptr;
    UIController* ui_ = nullptr;
};

TEST_F(WorldIconTest, ShowsOnlyWhenFullyOnScreenAndHidesOnlyWhenFullyOffOrWhileNoInteract) {
    // Centres for 4, 2 and 0 corners of a 100-pixel square on screen.
    const Vector2 full{540.f, 960.f}, half{kScreenW, 960.f}, off{kScreenW + 200.f, 960.f};
    struct Row {
        const char* what;
        bool shownBefore;
        Vector2 at;
        bool noInteract;
        bool shownAfter;
        int shows, hides; ///< events raised by the step
    };
    // The square reaches 50 pixels from its centre: at x 1080 it spans 1030 to 1130 and keeps its
    // two left corners on screen, at 1280 it starts at 1230 and has none. The half position gives
    // a different answer depending on the state before, which is the hysteresis: all four corners
    // are needed to show, and none may remain to hide.
    const Row rows[] = {
        {"hidden, fully on screen: shows", false, full, false, true, 1, 0},
        {"hidden, half on screen: stays hidden", false, half, false, false, 0, 0},
        {"hidden, off screen: stays hidden", false, off, false, false, 0, 0},
        {"shown, half on screen: stays shown", true, half, false, true, 0, 0},
        {"shown, off screen: hides", true, off, false, false, 0, 1},
        {"shown, fully on screen: stays shown", true, full, false, true, 0, 0},
        {"noInteract: a shown one hides", true, full, true, false, 0, 1},
        {"noInteract: a hidden one stays hidden even fully on screen", false, full, true, false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        UIWorldItem& item = Pinned(row.at);
        // Written directly, so the starting state raises no event and the counters hold what the
        // steps below cause.
        item.visible = row.shownBefore;
        int shows = 0, hides = 0;
        item.onVisible.AddListener([&] { ++shows; });
        item.onNotVisible.AddListener([&] { ++hides; });
        GameManager::noInteract = row.noInteract;
        item.UpdateTransform();
        item.UpdateTransform(); // a second step changes nothing
        // The flag is static and would otherwise stay set for whatever runs next.
        GameManager::noInteract = false;
        EXPECT_EQ(item.visible, row.shownAfter);
        EXPECT_EQ(shows, row.shows);
        EXPECT_EQ(hides, row.hides);
    }
}

TEST_F(WorldIconTest, AfterNoInteractClearsAnIconShowsAgainOnlyWhenFullyOnScreen) {
    UIWorldItem& item = Pinned({kScreenW, 960.f}); // half on screen
    item.visible = true;
    GameManager::noInteract = true;
    // The flag hides the icon at once, although half on screen would normally keep a shown one.
    // After that it counts as hidden and has to meet the stricter rule for showing.
    item.UpdateTransform();
    GameManager::noInteract = false;
    item.UpdateTransform();
    EXPECT_FALSE(item.visible) << "half on screen is not enough to show again";
    // The canvas centre, where all four corners are on screen.
    dynamic_cast<engine::RectTransform&>(item.transform()).anchoredPosition = {0.f, 0.f};
    item.UpdateTransform();
    EXPECT_TRUE(item.visible);
}

TEST_F(WorldIconTest, SnapEdgesFollowTheBordersFixedView) {
    const float w = HalfWidth();
    const float minX = 10.f, maxX = 30.f;
    struct Case {
        const char* what;
        CameraManager::FixedSnap view;
        bool fixed;
        SnapToEdges snap;
        float margin;
        float expected;
    };
    // A free view snaps to the border plus or minus the caller's margin: 10 + 0.36 = 10.36 on the
    // left, 30 - 0.36 = 29.64 on the right. A fixed view ignores that margin and uses 0.45,
    // measured from the edges of its fixed position: for CENTER these lie half a view width either
    // side of minX, for LEFT the right edge is minX + w, and for RIGHT the left edge is maxX - w.
    const Case cases[] = {
        {"free, left, arrow", CameraManager::FixedSnap::NONE, false, SnapToEdges::LEFT, 0.36f, minX + 0.36f},
        {"free, right, arrow", CameraManager::FixedSnap::NONE, false, SnapToEdges::RIGHT, 0.36f, maxX - 0.36f},
        {"free, left, marker", CameraManager::FixedSnap::NONE, false, SnapToEdges::LEFT, 0.4f, minX + 0.4f},
        {"free, right, world item", CameraManager::FixedSnap::NONE, false, SnapToEdges::RIGHT, 0.5f, maxX - 0.5f},
        {"fixed LEFT, left", CameraManager::FixedSnap::LEFT, true, SnapToEdges::LEFT, 0.36f, minX + 0.45f},
        {"fixed LEFT, right", CameraManager::FixedSnap::LEFT, true, SnapToEdges::RIGHT, 0.36f, minX + w - 0.45f},
        {"fixed CENTER, left", CameraManager::FixedSnap::CENTER, true, SnapToEdges::LEFT, 0.36f, minX - w + 0.45f},
        {"fixed CENTER, right", CameraManager::FixedSnap::CENTER, true, SnapToEdges::RIGHT, 0.36f, minX + w - 0.45f},
        {"fixed RIGHT, left", CameraManager::FixedSnap::RIGHT, true, SnapToEdges::LEFT, 0.36f, maxX - w + 0.45f},
        {"fixed RIGHT, right", CameraManager::FixedSnap::RIGHT, true, SnapToEdges::RIGHT, 0.36f, maxX - 0.45f},
        {"fixedPosition off ignores the snap setting", CameraManager::FixedSnap::RIGHT, false, SnapToEdges::LEFT, 0.36f,
         minX + 0.36f},
        {"NONE keeps x", CameraManager::FixedSnap::LEFT, true, SnapToEdges::NONE, 0.36f, 17.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraManager::LocationBorders borders;
        borders.subLocation = GameManager::SubLocation::GreatCity_Mall;
        borders.minX = minX;
        borders.maxX = maxX;
        borders.fixedPosition = c.fixed;
        borders.fixedSnapPosition = c.view;
        // Replaces the whole list, so the lookup by sub-location finds this row's borders and none
        // from an earlier row.
        cameras_->borders = {borders};
        // The last argument is the x to keep. It comes back unchanged for NONE, so 17 would show
        // up in another row if the snap had been skipped.
        EXPECT_FLOAT_EQ(SnapEdgeX(c.snap, static_cast<int>(GameManager::SubLocation::GreatCity_Mall), c.margin, 17.f),
                        c.expected);
    }

    // Each snapping class uses its own margin, keeps y and z, and the arrow turns to its edge.
    CameraManager::LocationBorders free;
    free.subLocation = GameManager::SubLocation::GreatCity_Mall;
    free.minX = minX;
    free.maxX = maxX;
    cameras_->borders = {free};
    auto& marker = Marker<TravelIndicator>("Arrow", {20.f, 1.5f, 0.f});
    marker.snapSettings = SnapToEdges::RIGHT;
    marker.location = GameManager::SubLocation::GreatCity_Mall;
    // Load snaps the arrow's world position, not the marker's own; that moves with Snap further
    // down. The margins differ, so with maxX 30 the arrow lands on 29.64 and the marker on 29.6.
    marker.Load();
    TravelIcon* arrow = marker.cache.Get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_FLOAT_EQ(arrow->GetUIWorldItem()->worldPos.x, maxX - 0.36f);
    EXPECT_FLOAT_EQ(arrow->GetUIWorldItem()->worldPos.y, 1.5f);
    // An arrow at the right edge has its backing turned by half a circle.
    EXPECT_FLOAT_EQ(arrow->backing->transform().localRotationZ(), 180.f);
    marker.Snap();
    EXPECT_FLOAT_EQ(marker.transform().position().x, maxX - 0.4f);
    EXPECT_FLOAT_EQ(marker.transform().position().y, 1.5f);
    UIWorldItem& item = Pinned({540.f, 960.f});
    item.worldPos = {20.f, 2.f, 0.f};
    // The item's own margin is 0.5, so it goes from 20 to 10.5 and keeps its y.
    item.Snap(SnapToEdges::LEFT, static_cast<int>(GameManager::SubLocation::GreatCity_Mall));
    EXPECT_FLOAT_EQ(item.worldPos.x, minX + 0.5f);
}

TEST_F(WorldIconTest, ASubLocationWithoutBordersLeavesTheArrowAndNamesIt) {
    cameras_->borders.clear();
    // The capture has to exist before Load, which writes the message.
    engine::LogCapture log;
    auto& marker = Marker<TravelIndicator>("LostArrow", {5.f, 1.f, 0.f});
    marker.snapSettings = SnapToEdges::LEFT;
    marker.location = GameManager::SubLocation::Forest_Cave;
    marker.Load();
    ASSERT_NE(marker.cache.Get(), nullptr);
    // With no borders to snap to, the arrow is still bound and keeps the marker's x. The message
    // gives the arrow's full path, which ends in the marker's name because a loaded icon takes
    // that name.
    EXPECT_FLOAT_EQ(marker.cache->GetUIWorldItem()->worldPos.x, 5.f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TravelIcon 'Canvas/WorldUI/LostArrow'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no borders defined or activity location doesnt exist"));
}

TEST_F(WorldIconTest, AnIconFreedByOneSceneIsReusedByTheNextAndADestroyedOneNever) {
    // The markers live in two scenes while the icons hang under the world UI, so a freed icon does
    // not belong to the scene that used it first.
    const engine::Scene first = engine::SceneManager::CreateScene("First");
    const engine::Scene second = engine::SceneManager::CreateScene("Second");
    GameObject& a = GameObject::Create("Sign", first);
    a.transform().SetPosition({0.f, 0.f, 0.f});
    auto& markerA = *a.AddComponent<BasicIndicator>();
    GameObject& b = GameObject::Create("Post", second);
    auto& markerB = *b.AddComponent<BasicIndicator>();

    markerA.Load();
    BasicIcon* icon = markerA.cache.Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->inUse);
    EXPECT_EQ(icon->gameObject().name(), "Sign");
    EXPECT_TRUE(icon->gameObject().activeSelf());
    // Unloading clears the use flag, switches the object off and empties the marker's cache. The
    // icon itself stays in the pool for the next marker.
    markerA.Unload();
    EXPECT_FALSE(icon->inUse);
    EXPECT_FALSE(icon->gameObject().activeSelf());
    EXPECT_EQ(markerA.cache.Get(), nullptr);

    markerB.Load();
    // The same icon comes back with the other marker's name, and the pool still holds one entry.
    EXPECT_EQ(markerB.cache.Get(), icon) << "one pool per type, shared by both scenes";
    EXPECT_EQ(icon->gameObject().name(), "Post");
    EXPECT_EQ(BasicIndicator::indicatorPool().size(), 1u);

    // An arrow is another type: its own pool.
    auto& arrowMarker = Marker<TravelIndicator>("Arrow", {0.f, 0.f, 0.f});
    arrowMarker.Load();
    ASSERT_NE(arrowMarker.cache.Get(), nullptr);
    EXPECT_EQ(TravelIndicator::indicatorPool().size(), 1u);
    EXPECT_EQ(BasicIndicator::indicatorPool().size(), 1u);

    // The icon goes with its object (a main-scene reload, say): the pool skips it.
    markerB.Unload();
    // Destroy takes effect at the end of the frame, so for the rest of this one the object still
    // exists. The pool has to recognise the pending destruction, not just a missing object.
    engine::Object::Destroy(&icon->gameObject());
    markerA.Load(); // same frame: the icon is only marked for destruction
    BasicIcon* fresh = markerA.cache.Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, icon);
    // Now the first icon is really gone. Its entry stays in the pool and must be passed over when
    // marker B asks for an icon, so B gets the second one and the size remains 2.
    Frames(1);
    markerA.Unload();
    markerB.Load();
    EXPECT_EQ(markerB.cache.Get(), fresh);
    EXPECT_EQ(BasicIndicator::indicatorPool().size(), 2u) << "pools never shrink";
}

TEST_F(WorldIconTest, PoolsAndTheCanvasResetWithTheProcessStatics) {
    auto& marker = Marker<BasicIndicator>("Sign", {0.f, 0.f, 0.f});
    marker.Load();
    EXPECT_EQ(BasicIndicator::indicatorPool().size(), 1u);
    EXPECT_EQ(UIWorldItem::Canvas(), canvasComponent_);
    // Resets the process-wide state in the middle of a test. The controller goes with it, so the
    // fixture's `ui_` must not be used after this line.
    engine::Statics::ResetAll();
    EXPECT_TRUE(BasicIndicator::indicatorPool().empty());
    EXPECT_EQ(UIWorldItem::Canvas(), nullptr) << "the controller went with the reset too";
}

TEST_F(WorldIconTest, LoadingInactiveReturnsTheIconAndLoadingTwiceChangesNothing) {
    auto& marker = Marker<BasicIndicator>("Sign", {0.f, 0.f, 0.f});
    // An empty listener gives the icon's button something to register, so a second registration by
    // the repeated Load would show as a count of 2.
    marker.onClick.AddListener([] {});
    marker.Load();
    BasicIcon* icon = marker.cache.Get();
    ASSERT_NE(icon, nullptr);
    marker.Load();
    EXPECT_EQ(marker.cache.Get(), icon);
    EXPECT_EQ(icon->button->onClick.listenerCount(), 1u);
    EXPECT_EQ(BasicIndicator::indicatorPool().size(), 1u);

    // Loading a marker whose object is switched off works like an unload: the icon it held goes
    // back to the pool, hidden and free.
    marker.gameObject().SetActive(false);
    marker.Load();
    EXPECT_EQ(marker.cache.Get(), nullptr);
    EXPECT_FALSE(icon->inUse);
    EXPECT_FALSE(icon->gameObject().activeSelf());

    // A marker that starts inactive binds nothing.
    auto& hidden = Marker<BasicIndicator>("Hidden", {0.f, 0.f, 0.f});
    hidden.gameObject().SetActive(false);
    // A free icon is waiting in the pool at this point, and the inactive marker must leave it
    // alone.
    hidden.Load();
    EXPECT_EQ(hidden.cache.Get(), nullptr);
    EXPECT_FALSE(icon->inUse);
}

TEST_F(WorldIconTest, AReusedIconTakesOnlyItsNewMarkersTap) {
    int firstTaps = 0;
    auto& first = Marker<BasicIndicator>("First", {0.f, 0.f, 0.f});
    first.onClick.AddListener([&] { ++firstTaps; });
    first.Load();
    BasicIcon* icon = first.cache.Get();
    ASSERT_NE(icon, nullptr);
    // Unload has to take the first marker's listener off the icon's button. The second marker
    // brings no event of its own, so a leftover listener would be the one that answers the tap.
    first.Unload();
    auto& second = Marker<BasicIndicator>("Second", {0.f, 0.f, 0.f});
    second.Load(); // no event of its own
    ASSERT_EQ(second.cache.Get(), icon);
    icon->button->onClick.Invoke();
    EXPECT_EQ(firstTaps, 0) << "the first marker's tap went with its unload";
}

TEST_F(WorldIconTest, AMarkerWithoutATemplateIsAMessageNamingIt) {
    // Drops the arrow's template from the list, so a TravelIndicator has nothing to clone.
    ui_->genericIcons = {engine::Template{"worldUI/BasicIcon"}};
    engine::LogCapture log;
    auto& marker = Marker<TravelIndicator>("Orphan", {0.f, 0.f, 0.f});
    marker.Load();
    // Both calls meet an empty cache after the failed load and have to return without touching an
    // icon.
    marker.UpdateCache();
    marker.Unload();
    EXPECT_EQ(marker.cache.Get(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Marker 'Orphan'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no TravelIcon template"));
}

TEST_F(WorldIconTest, ATapTravelsOnceHoweverOftenTheArrowWasLoaded) {
    engine::LogCapture log;
    int markerTaps = 0;
    auto& marker = Marker<TravelIndicator>("Arrow", {0.f, 0.f, 0.f});
    marker.onClick.AddListener([&] { ++markerTaps; });
    // Six loads and two unloads, ending loaded. Each repeated load and each reuse of the arrow is
    // a chance to register the tap again, yet one tap must raise the marker's event once and count
    // once.
    for (int i = 0; i < 3; ++i) {
        marker.Load();
        marker.Load();
        if (i < 2) marker.Unload();
    }
    TravelIcon* arrow = marker.cache.Get();
    ASSERT_NE(arrow, nullptr);
    arrow->button->onClick.Invoke();
    EXPECT_EQ(markerTaps, 1);
    // The count is kept on the arrow and goes up by one per tap; the log lines checked below carry
    // the same running number.
    EXPECT_EQ(arrow->switchTimes, 1);
    arrow->button->onClick.Invoke();
    EXPECT_EQ(markerTaps, 2);
    EXPECT_EQ(arrow->switchTimes, 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "插屏计数：1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "插屏计数：2"));
}

TEST_F(WorldIconTest, ADestinationIsViableByItsFlagCycleAndConditions) {
    engine::GameObject& holder = Make("GameManager", nullptr, false);
    GameManager* gm = holder.AddComponent<GameManager>();
    // The viability check reads the current cycle from the manager instance, so one must be
    // claimed before any row runs.
    GameManager::instance.Claim(gm);
    gm->_cycle = GameManager::Cycle::Night;
    CustomDialogueCondition fails;
    // The two conditions differ in their threshold alone: a million is out of reach for the test's
    // save, and 0 is met by any amount from none upward.
    fails.conditionType = CustomDialogueCondition::ConditionType::CARROTS;
    fails.value = 1000000;
    CustomDialogueCondition passes = fails;
    passes.value = 0;
    using Cycle = GameManager::Cycle;
    struct Row {
        const char* what;
        bool always;
        Cycle cycle;
        std::vector<CustomDialogueCondition> conditions;
        bool viable;
    };
    // With the night as current cycle, a destination is viable if its flag says so, or if its
    // conditions all pass and its cycle is AllDay or Night. The row with a passing condition
    // before a failing one shows that a single pass does not settle it.
    const Row rows[] = {
        {"always viable ignores a failing condition and the cycle", true, Cycle::Day, {fails}, true},
        {"AllDay matches the night", false, Cycle::AllDay, {}, true},
        {"the current cycle matches", false, Cycle::Night, {}, true},
        {"another cycle does not", false, Cycle::Day, {}, false},
        {"a failing condition fails", false, Cycle::AllDay, {passes, fails}, false},
        {"passing conditions leave it to the cycle", false, Cycle::Night, {passes}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TravelIcon::TravelCondition condition;
        condition.alwaysViable = row.always;
        condition.cycle = row.cycle;
        condition.conditions = row.conditions;
        EXPECT_EQ(condition.Viable(), row.viable);
    }

    // An arrow whose destinations all fail does nothing on a tap; the first viable one is what
    // a tap would start.
    auto& marker = Marker<TravelIndicator>("Arrow", {0.f, 0.f, 0.f});
    TravelIcon::TravelCondition day;
    day.cycle = Cycle::Day;
    day.activity = 3;
    marker.conditions = {day};
    marker.Load();
    TravelIcon* arrow = marker.cache.Get();
    ASSERT_NE(arrow, nullptr);
    // Load has handed the marker's conditions to the arrow. The only one asks for the day, so
    // there is no target, and -1 stands for that.
    EXPECT_EQ(arrow->TravelTarget(), -1);
    const int before = SaveManager::save.currentActivity;
    // With no target the tap must leave the saved activity as it was.
    arrow->Travel();
    EXPECT_EQ(SaveManager::save.currentActivity, before);
    TravelIcon::TravelCondition night;
    night.cycle = Cycle::Night;
    night.activity = 4;
    // Day fails at night, while the second and third entries are both viable. The order decides,
    // so the target is 4 and not 5.
    arrow->travelConditions = {day, night, TravelIcon::TravelCondition{true, Cycle::AllDay, {}, 5}};
    EXPECT_EQ(arrow->TravelTarget(), 4);
    // The instance is static, so the claim is released before the test ends and its manager goes
    // away.
    GameManager::instance.Clear();
}

TEST_F(WorldIconTest, AClickOnAHiddenIconIsRefusedNamingIt) {
    auto& marker = Marker<BasicIndicator>("Sign", {500.f, 0.f, 0.f}); // far off screen
    int taps = 0;
    marker.onClick.AddListener([&] { ++taps; });
    marker.Load();
    // Load binds the icon; this step places it over the marker's world point and works out that it
    // is off screen.
    marker.UpdateCache();
    ASSERT_NE(marker.cache.Get(), nullptr);
    EXPECT_FALSE(marker.cache->GetUIWorldItem()->visible);
    // The click goes by object path, as a user's tap on that icon would, and checks that the icon
    // can be hit. Calling the button's event directly, as other tests do, skips that check.
    const engine::ClickResult result = engine::UI::Click("Canvas/WorldUI/Sign");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("Sign"), std::string::npos) << result.message;
    EXPECT_EQ(taps, 0);

    // On screen it shows and takes the tap.
    marker.Unload();
    marker.transform().SetPosition({0.f, 0.f, 0.f});
    marker.Load();
    marker.UpdateCache();
    EXPECT_TRUE(marker.cache->GetUIWorldItem()->visible);
    EXPECT_TRUE(engine::UI::Click("Canvas/WorldUI/Sign").ok);
    EXPECT_EQ(taps, 1);
}

TEST_F(WorldIconTest, OnAWorldSpaceCanvasAnIconStaysOverItsWorldPointAsTheCameraMoves) {
    GameObject& world = Make("WorldSpaceUI");
    // One world unit is 100 canvas units at this scale, so an icon's anchored position cannot be
    // read as pixels as on the screen canvas.
    world.transform().SetLocalScale({0.01f, 0.01f, 1.f});
    world.AddComponent<engine::RectTransform>()->sizeDelta = {0.f, 0.f};
    auto* canvas = world.AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    // The controller's world UI is swapped before the marker loads, since a new icon is created
    // under whatever canvas is set at that time.
    ui_->worldUI = canvas;
    auto& marker = Marker<BasicIndicator>("Sign", {2.f, 1.f, 0.f});
    marker.Load();
    BasicIcon* icon = marker.cache.Get();
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->gameObject().parent(), &world);
    const auto& rect = dynamic_cast<const engine::RectTransform&>(icon->transform());
    // The camera's full height is twice its orthographic size and spans the screen's 1920 pixels.
    // A size of 5, for example, would give 192 pixels per unit.
    const float pixelsPerUnit = kScreenH / (2.f * camera_->orthographicSize);
    struct Step {
        float cameraX;
        bool shown;
    };
    // With the camera at 20 the point lies 18 units to its left and the icon hides; at 1 it is one
    // unit to the right and the icon shows again. The last step proves that hiding is not final.
    for (const Step step : {Step{0.f, true}, Step{20.f, false}, Step{1.f, true}}) {
        SCOPED_TRACE(step.cameraX);
        camera_->transform().SetPosition({step.cameraX, 0.f, -10.f});
        marker.UpdateCache();
        // The icon's centre is converted back to the screen and compared with where the camera
        // sees the world point, which must agree to half a pixel at each step.
        const Vector2 at = rect.LocalToScreenPoint({0.f, 0.f});
        EXPECT_NEAR(at.x, kScreenW / 2.f + (2.f - step.cameraX) * pixelsPerUnit, 0.5f);
        EXPECT_NEAR(at.y, kScreenH / 2.f + 1.f * pixelsPerUnit, 0.5f);
        EXPECT_EQ(icon->GetUIWorldItem()->visible, step.shown);
    }
}

} // namespace

// ---- the controller's share: its own travel-arrow list, the editor conversion, base-scene items ----

TEST_F(WorldIconTest, GetTravelIconHandsOutTheFirstFreeArrowElseANewCloneUnderWorldUI) {
    ui_->genericTravelIcon = engine::Template{"worldUI/TravelIcon"};
    TravelIcon* first = ui_->GetTravelIcon();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().parent(), &worldUI_->gameObject());
    // GetTravelIcon does not mark the arrow it returns. Until the caller sets the flag the arrow
    // counts as free, which is why two calls in a row return the same second arrow below.
    first->inUse = true;
    TravelIcon* second = ui_->GetTravelIcon();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "an arrow in use is not handed out again";
    EXPECT_FALSE(second->inUse);
    EXPECT_EQ(ui_->GetTravelIcon(), second) << "a free arrow is reused, not cloned";
    EXPECT_TRUE(TravelIndicator::indicatorPool().empty()) << "the markers' pool is another list";

    // A free arrow that went with its object is skipped.
    second->inUse = true;
    // The first arrow is freed and then marked for destruction in the same frame, so it looks
    // available by its flag alone. The second is in use, which leaves a new clone as the right
    // answer.
    first->inUse = false;
    engine::Object::Destroy(&first->gameObject());
    TravelIcon* third = ui_->GetTravelIcon();
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);

    ui_->genericTravelIcon = {};
    // With all arrows in use or gone and the template emptied, nothing can be reused or cloned,
    // and the call must return null and name the missing field.
    third->inUse = true;
    engine::LogCapture log;
    EXPECT_EQ(ui_->GetTravelIcon(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UIController 'UIController'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "genericTravelIcon"));
}

TEST_F(WorldIconTest, SetUpTravelIndicatorsTurnsPlacedArrowsIntoSnappedMarkers) {
    const float minX = -3.f, maxX = 30.f;
    CameraManager::LocationBorders free;
    free.subLocation = GameManager::SubLocation::GreatCity_Mall;
    free.minX = minX;
    free.maxX = maxX;
    cameras_->borders = {free};
    // The template from which the conversion makes its markers; `genericTravelIcon` is for arrows
    // and is not needed here.
    ui_->genericTravelIndicator = engine::Template{"worldUI/TravelIndicator"};

    // A hand-placed arrow, and one the markers' pool handed out (a copy of the template).
    GameObject* placedObject = engine::Instantiate(engine::Template{"worldUI/TravelIcon"}, &worldUI_->gameObject()).Get();
    ASSERT_NE(placedObject, nullptr);
    placedObject->SetName("ToTheMall");
    auto* placed = placedObject->GetComponent<TravelIcon>();
    placed->snapSettings = SnapToEdges::LEFT;
    placed->location = GameManager::SubLocation::GreatCity_Mall;
    TravelIcon::TravelCondition toMall;
    toMall.alwaysViable = true;
    toMall.activity = 43;
    placed->travelConditions = {toMall};
    placed->icon->sprite = "Sprites/UI/Arrow";
    // Far from the left border, so the snap is visible: x goes from 12 to -3 + 0.36 = -2.64, while
    // y stays at 2.5.
    placed->GetUIWorldItem()->worldPos = {12.f, 2.5f, 0.f};
    auto& pooledMarker = Marker<TravelIndicator>("Pooled", {5.f, 0.f, 0.f});
    // Loading fills the markers' pool with an arrow that already has a marker. The conversion must
    // skip it, or this marker would get a duplicate.
    pooledMarker.Load();
    ASSERT_NE(pooledMarker.cache.Get(), nullptr);

    ui_->SetUpTravelIndicators();

    std::vector<TravelIndicator*> made;
    // Includes inactive objects in the search and leaves out the marker made by hand, so what
    // remains was created by the conversion.
    for (TravelIndicator* marker : GameObject::FindObjectsOfType<TravelIndicator>(true))
        if (marker != &pooledMarker) made.push_back(marker);
    ASSERT_EQ(made.size(), 1u) << "only the placed arrow is converted";
    const TravelIndicator& marker = *made.front();
    EXPECT_EQ(marker.gameObject().name(), "ToTheMall");
    EXPECT_FLOAT_EQ(placed->GetUIWorldItem()->worldPos.x, minX + 0.36f) << "the arrow snaps first";
    // The marker takes its position from the arrow after the arrow has snapped. Copied before the
    // snap, it would stand at 12.
    EXPECT_FLOAT_EQ(marker.transform().position().x, minX + 0.36f);
    EXPECT_FLOAT_EQ(marker.transform().position().y, 2.5f);
    EXPECT_EQ(marker.icon, "Sprites/UI/Arrow");
    EXPECT_EQ(marker.snapSettings, SnapToEdges::LEFT);
    EXPECT_EQ(marker.location, GameManager::SubLocation::GreatCity_Mall);
    ASSERT_EQ(marker.conditions.size(), 1u);
    // The marker has to carry the arrow's destinations along with its sprite, snap edge and
    // location, since a later Load builds an arrow from the marker alone.
    EXPECT_TRUE(marker.conditions[0].alwaysViable);
    EXPECT_EQ(marker.conditions[0].activity, 43);
}

TEST_F(WorldIconTest, BaseSceneItemsRefreshVisibilityEveryTickAndMoveOnlyWhenALocationLoads) {
    // Two items over the same off-screen point, one bound to the camera's sub-location.
    cameras_->cameraLocation = GameManager::SubLocation::GreatCity_Mall;
    UIWorldItem& here = Pinned({540.f, 960.f});
    UIWorldItem& elsewhere = Pinned({540.f, 960.f});
    here.visible = true;
    elsewhere.visible = true;
    // The camera looks at x 0, so the view ends one half width to the right and this point lies
    // well beyond it. The items' rects still sit at the screen centre, and nothing has moved them
    // yet.
    here.worldPos = elsewhere.worldPos = {3.f * HalfWidth(), 0.f, 0.f};
    ui_->baseSceneUI = {{&here, GameManager::SubLocation::GreatCity_Mall},
                        {&elsewhere, GameManager::SubLocation::MushroomVillage_Lake}};
    const Vector2 before = dynamic_cast<engine::RectTransform&>(here.transform()).anchoredPosition;

    // A tick checks visibility where the rect stands now and ignores the new world position, so
    // both items stay shown.
    ui_->UIUpdate();
    EXPECT_EQ(dynamic_cast<engine::RectTransform&>(here.transform()).anchoredPosition, before) << "a tick does not move it";
    EXPECT_TRUE(here.visible) << "still fully on screen where it stands";
    EXPECT_TRUE(elsewhere.visible);

    // Places the items whose sub-location equals the camera's. It moves the rect, and the change
    // in visibility follows with the next tick.
    ui_->PlaceBaseSceneUI(); // a location scene has loaded
    EXPECT_NE(dynamic_cast<engine::RectTransform&>(here.transform()).anchoredPosition, before);
    EXPECT_EQ(dynamic_cast<engine::RectTransform&>(elsewhere.transform()).anchoredPosition, before)
        << "an item of another sub-location stays";
    ui_->UIUpdate();
    EXPECT_FALSE(here.visible) << "the tick's visibility step sees it off screen";
    EXPECT_TRUE(elsewhere.visible) << "not refreshed away from its sub-location";
}
