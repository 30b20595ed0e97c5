// The world camera's free mode: when a touch drags the view, the inertia a release leaves, the
// clamp to the sub-location's borders, and what blocks input (a page, a fade, a touch on a widget).
// The screen is 1080 x 1920 and the camera 5 units tall above its centre, so the view is 2.8125
// units wide each side of it and one pixel of drag moves it 5/1080 of a unit.

#include "ui/CameraManager.h"

#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "support/GameFixture.h"
#include "ui/Blackout.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

using engine::TouchPhase;
using engine::Vector2;
using Snap = CameraManager::FixedSnap;
using SubLocation = GameManager::SubLocation;

constexpr float kHalfWidth = 5.f * 1080.f / 1920.f;
// The camera size over the screen width. A drag of 108 pixels moves the view 0.5 units, and one of
// 300 pixels about 1.39.
constexpr float kUnitsPerPixel = 5.f / 1080.f;
constexpr float kFrame = 1.f / 60.f;

// Builds a camera with three bordered sub-locations, one button to touch, a fade and a page
// counter. The tests drive it one frame at a time through Step and Touch.
class CameraManagerTest : public gametest::GameFixture {
  protected:
    void SetUp() override {
        // Set again before each test, because the wide-screen test changes it and the unit
        // constants above hold only for this size.
        engine::Device::SetScreenSize(1080, 1920);
        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
        view_ = cameraObject.AddComponent<engine::Camera>();
        view_->orthographicSize = 5.f;
        cam_ = cameraObject.AddComponent<CameraManager>();
        cam_->thisCam = view_;
        cam_->panSpeed = 1.f;
        cam_->inertia = 1.f; // prevDistance is the last frame's movement
        cam_->dragDeceleration = 5.f;
        // Home is wide enough that short drags never meet an edge, the garden is 10 units wide so
        // that they do, and TrainIn is a fixed view. Yukiyama_Lodge has no entry, which the last
        // test relies on.
        cam_->borders = {
            Borders(SubLocation::MushroomVillage_Home, -100.f, 100.f),
            Borders(SubLocation::MushroomVillage_Garden, -5.f, 5.f),
            Borders(SubLocation::MushroomVillage_TrainIn, 55.f, 65.f, Snap::CENTER),
        };
        cam_->cameraLocation = SubLocation::MushroomVillage_Home;

        engine::GameObject& canvas = engine::GameObject::Create("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& button = engine::GameObject::Create("Button", &canvas);
        auto* rect = button.AddComponent<engine::RectTransform>();
        rect->sizeDelta = {200.f, 200.f}; // centred: x 440 to 640, y 860 to 1060
        button.AddComponent<engine::Image>();

        engine::GameObject& overlay = engine::GameObject::Create("Blackout");
        // The fade has no image or iris assigned here. The tests set its status by hand, so it
        // stays as set until they change it.
        fade_ = overlay.AddComponent<Blackout>();
        ui_ = engine::GameObject::Create("UI").AddComponent<UIController>();
        Step();
    }

    static CameraManager::LocationBorders Borders(SubLocation at, float min, float max, Snap snap = Snap::NONE) {
        CameraManager::LocationBorders b;
        b.sceneName = "NibuTrails";
        b.subLocation = at;
        b.minX = min;
        b.maxX = max;
        b.fixedSnapPosition = snap;
        return b;
    }

    /// One frame: the engine (which applies the queued input), then the camera's step as the game
    /// manager runs it.
    void Step(int frames = 1) {
        // The order matters: the tick applies the queued touch, and only then can the camera read
        // it. Swapped, each touch would act a frame late.
        for (int i = 0; i < frames; ++i) {
            engine::Engine::Tick(kFrame);
            cam_->UpdateCam();
        }
    }
    void Touch(TouchPhase phase, Vector2 at) {
        engine::Input::QueueTouch(0, phase, at);
        Step();
    }
    /// Down at `from`, then `moves` frames of `perFrame` pixels sideways; the finger stays down.
    void DragBy(Vector2 from, float perFrame, int moves) {
        // Positions are worked out from the start point, not added up, so the whole drag is
        // perFrame times moves: -60 over 5 moves ends 300 pixels to the left. The Began frame
        // itself moves nothing.
        Touch(TouchPhase::Began, from);
        for (int i = 1; i <= moves; ++i)
            Touch(TouchPhase::Moved, {from.x + perFrame * static_cast<float>(i), from.y});
    }
    float X() const { return view_->transform().position().x; }
    // Also puts y back to 0, which matters after a test has moved the view vertically.
    void SetX(float x) { view_->transform().SetPosition({x, 0.f, -10.f}); }

    engine::Camera* view_ = nullptr;
    CameraManager* cam_ = nullptr;
    Blackout* fade_ = nullptr;
    UIController* ui_ = nullptr;
};

// The limit itself does not count as a drag: 0.01 leaves the view still and 0.02 moves it, in both
// directions.
TEST_F(CameraManagerTest, AMovementOfAHundredthOfAPixelOrLessStartsNoDrag) {
    struct Case {
        float move;
        bool drags;
    };
    for (const Case c : {Case{0.005f, false}, Case{0.01f, false}, Case{-0.01f, false}, Case{0.02f, true}, Case{-0.02f, true},
                         Case{300.f, true}}) {
        SCOPED_TRACE(c.move);
        SetX(0.f);
        // The finger goes down at x = 0 so that the movement is exactly c.move. Begun at 300, a
        // move of 0.01 would round to about 0.0100098 and pass the limit.
        Touch(TouchPhase::Began, {0.f, 300.f});
        Touch(TouchPhase::Moved, {c.move, 300.f});
        EXPECT_EQ(cam_->dragging, c.drags);
        if (c.drags)
            EXPECT_FLOAT_EQ(X(), -c.move * kUnitsPerPixel) << "the view follows the finger";
        else
            EXPECT_EQ(X(), 0.f);
        Touch(TouchPhase::Ended, {c.move, 300.f});
        // Two seconds of frames, so that the next case does not start with the view still
        // coasting.
        Step(120); // any inertia spends itself
    }
}

TEST_F(CameraManagerTest, ATouchBegunOverAWidgetNeverMovesTheViewNorLeavesInertia) {
    // The touch starts in the middle of the button and ends at x = 240, outside its left edge at
    // 440. The lock is decided when the touch begins and holds after the finger has left the
    // widget.
    DragBy({540.f, 960.f}, -60.f, 5);
    EXPECT_TRUE(cam_->dragLock);
    EXPECT_FALSE(cam_->dragging);
    EXPECT_EQ(X(), 0.f);
    Touch(TouchPhase::Ended, {240.f, 960.f});
    EXPECT_EQ(cam_->dragVelocity, 0.f);
    Step(10);
    EXPECT_EQ(X(), 0.f);

    // The same gesture begun beside the widget drags.
    DragBy({540.f, 300.f}, -60.f, 5);
    EXPECT_FALSE(cam_->dragLock);
    EXPECT_FLOAT_EQ(X(), 300.f * kUnitsPerPixel);
}

TEST_F(CameraManagerTest, AReleaseSlowerThanMinDragStopsTheViewAtOnce) {
    // 108 pixels a frame: a release velocity of 108 * 5 / 1080 = 0.5 units a second.
    struct Case {
        float minDrag;
        bool coasts;
    };
    // The release velocity of 0.5 lies between 0.6 and 0.4, so the first two limits stop the view
    // and the last two let it coast.
    for (const Case c : {Case{1.f, false}, Case{0.6f, false}, Case{0.4f, true}, Case{0.f, true}}) {
        SCOPED_TRACE(c.minDrag);
        cam_->minDrag = c.minDrag;
        SetX(0.f);
        DragBy({300.f, 300.f}, 108.f, 3);
        const float released = X();
        EXPECT_FLOAT_EQ(released, -3.f * 108.f * kUnitsPerPixel);
        // The finger lifts one more step along, at 732. That last movement does not shift a
        // stopped view, which has to stay exactly at the position read before the release.
        Touch(TouchPhase::Ended, {300.f + 4 * 108.f, 300.f});
        // The release frame already spends a frame of deceleration.
        EXPECT_FLOAT_EQ(cam_->dragVelocity, c.coasts ? 0.5f * (1.f - 5.f * kFrame) : 0.f);
        // The velocity carries the finger's sign, so it stays positive here while x falls. Half a
        // second slows the view but does not use up the velocity.
        Step(30);
        if (c.coasts) {
            EXPECT_LT(X(), released) << "the view keeps moving the way the finger went";
            EXPECT_LT(cam_->dragVelocity, 0.5f) << "and slows down";
            EXPECT_GT(cam_->dragVelocity, 0.f);
        } else {
            EXPECT_EQ(X(), released);
        }
        // A coasting case still has some velocity left, which would push the view in the next one.
        cam_->dragVelocity = 0.f;
    }
}

// BorderCheck returns whether it placed the view. With half the view at 2.8125, borders of -5 and
// 5 let the centre range from -2.1875 to 2.1875. A fixed view is placed on each call, even when
// already there, while a free view is placed only when outside that range or, if the area is
// narrower than the view, off its middle.
TEST_F(CameraManagerTest, BorderCheckPinsFixedViewsAndHoldsFreeViewsInside) {
    const float w = kHalfWidth;
    struct Case {
        const char* name;
        float min, max;
        Snap snap;
        float from, to;
        bool moved;
    };
    // The half width is an exact float, so the row at the edge tests true equality: standing on
    // the limit is not past it, and the drag goes on.
    const Case cases[] = {
        {"left", -5.f, 5.f, Snap::LEFT, 1.f, -5.f + w, true},
        {"right", -5.f, 5.f, Snap::RIGHT, 1.f, 5.f - w, true},
        {"center stands at min", 55.f, 65.f, Snap::CENTER, 58.f, 55.f, true},
        {"fixed even when already there", -5.f, 5.f, Snap::LEFT, -5.f + w, -5.f + w, true},
        {"free, inside", -5.f, 5.f, Snap::NONE, 1.f, 1.f, false},
        {"free, past the left edge", -5.f, 5.f, Snap::NONE, -4.f, -5.f + w, true},
        {"free, past the right edge", -5.f, 5.f, Snap::NONE, 4.5f, 5.f - w, true},
        {"free, exactly at the edge", -5.f, 5.f, Snap::NONE, 5.f - w, 5.f - w, false},
        {"free, narrower than the view", 0.f, 4.f, Snap::NONE, 3.f, 2.f, true},
        {"free, narrower and centred", 0.f, 4.f, Snap::NONE, 2.f, 2.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The y of 1.5 shows whether the position was written: a placed view goes back to y = 0,
        // an untouched one keeps its height, and z has to survive in both cases.
        view_->transform().SetPosition({c.from, 1.5f, -10.f});
        // Drag state is set to non-zero values first, so that its clearing by a clamp, and its
        // survival without one, can both be seen.
        cam_->dragging = true;
        cam_->dragVelocity = 3.f;
        cam_->touchDeltaPosition = 40.f;
        EXPECT_EQ(cam_->BorderCheck(c.min, c.max, c.snap), c.moved);
        EXPECT_FLOAT_EQ(X(), c.to);
        EXPECT_EQ(view_->transform().position().y, c.moved ? 0.f : 1.5f);
        EXPECT_EQ(view_->transform().position().z, -10.f);
        EXPECT_EQ(cam_->dragging, !c.moved) << "a clamp ends the drag";
        EXPECT_EQ(cam_->dragVelocity, c.moved ? 0.f : 3.f) << "and its inertia";
        EXPECT_EQ(cam_->touchDeltaPosition, c.moved ? 0.f : 40.f);
    }
}

TEST_F(CameraManagerTest, ADragStopsAtTheBorderAndAFixedCentreViewNeverMoves) {
    cam_->cameraLocation = SubLocation::MushroomVillage_Garden;
    // The limit of 2.1875 is passed on the fifth move (5 * 100 * 5 / 1080 = 2.31). The three moves
    // after it and the release must not carry the view any further.
    DragBy({900.f, 300.f}, -100.f, 8); // 800 pixels: 3.7 units to the right
    EXPECT_FLOAT_EQ(X(), 5.f - kHalfWidth);
    Touch(TouchPhase::Ended, {100.f, 300.f});
    Step(30);
    EXPECT_FLOAT_EQ(X(), 5.f - kHalfWidth);

    // Only the location changes here. The frame of the next touch brings the view from the garden
    // to 55, and drags in either direction have to leave it there.
    cam_->cameraLocation = SubLocation::MushroomVillage_TrainIn;
    for (float perFrame : {-150.f, 150.f}) {
        SCOPED_TRACE(perFrame);
        Touch(TouchPhase::Began, {540.f, 300.f});
        for (int i = 1; i <= 5; ++i) {
            Touch(TouchPhase::Moved, {540.f + perFrame * static_cast<float>(i), 300.f});
            EXPECT_EQ(X(), 55.f);
        }
        Touch(TouchPhase::Ended, {540.f, 300.f});
        Step(10);
        EXPECT_EQ(X(), 55.f);
    }
}

// Half the view is 8.89 units, so holding the left edge would put the centre at 3.89 and holding
// the right edge at -3.89. No position satisfies both, and a clamp to the edges could jump between
// them from frame to frame.
TEST_F(CameraManagerTest, AFreeViewNarrowerThanAWideScreenStaysCentredThroughADrag) {
    engine::Device::SetScreenSize(1920, 1080); // the view is 17.8 units wide; the garden 10
    cam_->cameraLocation = SubLocation::MushroomVillage_Garden;
    Touch(TouchPhase::Began, {1000.f, 300.f});
    // The position is kept after each move, not just at the end, so a jump in a single frame is
    // caught.
    std::vector<float> xs;
    for (int i = 1; i <= 6; ++i) {
        Touch(TouchPhase::Moved, {1000.f - 40.f * static_cast<float>(i), 300.f});
        xs.push_back(X());
    }
    Touch(TouchPhase::Ended, {700.f, 300.f});
    Step(5);
    xs.push_back(X());
    for (const float x : xs)
        EXPECT_EQ(x, 0.f) << "centred on (min + max) / 2, never an edge";
    EXPECT_EQ(cam_->dragVelocity, 0.f);
}

TEST_F(CameraManagerTest, APageOpeningMidDragPutsTheViewBackWhereTheDragBegan) {
    SetX(2.f);
    DragBy({600.f, 300.f}, -50.f, 4);
    // The rest of the test means nothing without a drag in progress, so it stops here if there is
    // none.
    ASSERT_TRUE(cam_->dragging);
    EXPECT_FLOAT_EQ(X(), 2.f + 200.f * kUnitsPerPixel);

    ui_->openPages = 1;
    // The finger is still moving when the page opens. Its movement is dropped, and the view
    // returns from about 2.93 to the 2 it had when the touch began.
    Touch(TouchPhase::Moved, {300.f, 300.f});
    EXPECT_TRUE(cam_->NoScroll);
    EXPECT_EQ(cam_->touchDeltaPosition, 0.f);
    EXPECT_EQ(cam_->dragVelocity, 0.f);
    EXPECT_FLOAT_EQ(X(), 2.f);

    // The finger lifts while the page is open: no inertia, and the drag is over.
    EXPECT_FALSE(cam_->dragging);
    Touch(TouchPhase::Ended, {250.f, 300.f});
    Step(3);
    EXPECT_EQ(cam_->dragVelocity, 0.f);
    ui_->openPages = 0;
    Step(3);
    EXPECT_FALSE(cam_->NoScroll);
    EXPECT_FLOAT_EQ(X(), 2.f);
    cam_->FindNibu(); // without a game manager it changes nothing
    // The start of the drag must be forgotten once used, or the steps after this would take the
    // view back to 2.
    SetX(-1.f);
    Step(2);
    EXPECT_FLOAT_EQ(X(), -1.f) << "a later move of the view is not pulled back";
}

TEST_F(CameraManagerTest, DuringAFadeTheFreeViewIgnoresTouchesAndIsNotClamped) {
    cam_->cameraLocation = SubLocation::MushroomVillage_Garden;
    // Far outside the garden's borders, so a clamp during the fade could not go unnoticed.
    SetX(40.f);
    fade_->fadeStatus = Blackout::FadeStatus::FadeToBlack;
    DragBy({540.f, 300.f}, -100.f, 3);
    EXPECT_EQ(X(), 40.f);
    EXPECT_FALSE(cam_->dragging);
    EXPECT_TRUE(cam_->NoScroll);

    // Black is a resting state, not a fade, so input and clamping return although the screen is
    // still dark.
    fade_->fadeStatus = Blackout::FadeStatus::Black;
    Step();
    EXPECT_FLOAT_EQ(X(), 5.f - kHalfWidth) << "clamped once the fade is over";
    Touch(TouchPhase::Moved, {100.f, 300.f});
    EXPECT_FLOAT_EQ(X(), 5.f - kHalfWidth) << "the touch begun during the fade does not drag";
    Touch(TouchPhase::Ended, {100.f, 300.f});
    EXPECT_EQ(cam_->dragVelocity, 0.f);
}

// Each frame covers 5 / 60, a twelfth, of the distance left: from 0 towards 12 the first step is 1
// unit. The goal is read from the target again in each step, so moving the target changes focusedX
// on the next one.
TEST_F(CameraManagerTest, FocusTrackAndItemsMoveTheViewByALerpOfFiveTimesTheFrame) {
    engine::GameObject& target = engine::GameObject::Create("Target");
    target.transform().SetPosition({12.f, 0.f, 0.f});
    cam_->Track(&target.transform());
    EXPECT_EQ(cam_->camMode, CameraManager::CamMode::FocusX);
    EXPECT_EQ(cam_->focusedX, 12.f);
    Step();
    EXPECT_FLOAT_EQ(X(), 12.f * 5.f * kFrame);
    target.transform().SetPosition({-6.f, 0.f, 0.f});
    Step();
    EXPECT_EQ(cam_->focusedX, -6.f) << "the target is followed";

    cam_->camMode = CameraManager::CamMode::Items;
    // This also sets y to 0, from where one step towards -3.5 gives about -0.29. Items mode moves
    // only the height and leaves x at 3.
    SetX(3.f);
    Step();
    EXPECT_FLOAT_EQ(view_->transform().position().y, -3.5f * 5.f * kFrame);
    EXPECT_EQ(X(), 3.f);

    cam_->camMode = CameraManager::CamMode::Locked;
    // Beyond Home's border of 100, so a clamp would show as clearly as a drag.
    SetX(500.f);
    DragBy({540.f, 300.f}, 100.f, 3);
    EXPECT_EQ(X(), 500.f) << "a locked view takes no input and no clamp";

    cam_->FreeCam();
    Step();
    EXPECT_FALSE(cam_->trackedT) << "the free mode lets the target go";
}

TEST_F(CameraManagerTest, ASubLocationWithoutBordersThrowsFromTheLookupsButNotTheFrame) {
    cam_->cameraLocation = SubLocation::Yukiyama_Lodge;
    // Written out instead of EXPECT_THROW because the message is checked too. The failure in the
    // try block catches a call that returns normally.
    try {
        cam_->LocationCheck();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no borders defined or activity location doesnt exist");
    }
    EXPECT_THROW(cam_->GetBorders(SubLocation::Yukiyama_Lodge), std::runtime_error);

    // The capture starts after the two lookups, so the count covers only the three frames below.
    engine::LogCapture log;
    // At 400 the view is outside the borders of each location that has them, so falling back to
    // another entry would move it.
    SetX(400.f);
    EXPECT_NO_THROW(Step(3));
    EXPECT_EQ(X(), 400.f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "once, not every frame";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Main Camera"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Yukiyama_Lodge"));
}

} // namespace
