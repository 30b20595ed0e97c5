/*
 * Queues touches, drags, keys and mouse buttons on Input, ticks the engine, and checks what
 * polling returns afterwards. Queued events change nothing until a tick applies them, so the tests
 * queue first, advance with Frame or Record, and read last. Record gives a frame-by-frame history
 * of touch 0 and mouse button 0, while the tests on several fingers, keys and resets step by hand
 * between checks.
 */
#include "Io2dFixture.h"

namespace io2d_test {
namespace {

class InputTest : public Io2dTest {};

// One frame's snapshot; phase, position and delta mean something only when count is above zero.
struct TouchSeen {
    int count;
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
    bool mouseDown, mouseHeld, mouseUp;
};

/// The state game code sees in each of `frames` frames (touch 0 only).
std::vector<TouchSeen> Record(int frames) {
    std::vector<TouchSeen> out;
    for (int i = 0; i < frames; ++i) {
        // The tick comes before the reads, so element i shows the state after tick i + 1; element
        // 0 is the frame that applied the first queued event.
        Engine::Tick(1.f / 60.f);
        // Canceled and the zero vectors are placeholders for a frame without touches. GetTouch(0)
        // must wait for the count check, because an index out of range logs an error.
        TouchSeen s{Input::touchCount(),      TouchPhase::Canceled,      {}, {}, Input::GetMouseButtonDown(0),
                    Input::GetMouseButton(0), Input::GetMouseButtonUp(0)};
        if (s.count > 0) {
            const Touch t = Input::GetTouch(0);
            s.phase = t.phase;
            s.position = t.position;
            s.delta = t.deltaPosition;
        }
        out.push_back(s);
    }
    return out;
}

TEST_F(InputTest, TapBeginsInOneFrameAndEndsInTheNextWithoutMovingAndTheMouseFollows) {
    Input::QueueTap({300.f, 400.f});
    Input::QueueTap({10.f, 20.f}); // queued behind the first: its own two frames
    // Two taps of two frames take four ticks; the fifth shows the touch gone.
    const auto seen = Record(5);

    const struct {
        int count;
        TouchPhase phase;
        Vector2 position;
        bool down, held, up;
    } expected[] = {
        {1, TouchPhase::Began, {300.f, 400.f}, true, true, false}, {1, TouchPhase::Ended, {300.f, 400.f}, false, false, true},
        {1, TouchPhase::Began, {10.f, 20.f}, true, true, false},   {1, TouchPhase::Ended, {10.f, 20.f}, false, false, true},
        {0, TouchPhase::Canceled, {}, false, false, false},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(seen[i].count, expected[i].count);
        if (expected[i].count == 0) continue;
        EXPECT_EQ(seen[i].phase, expected[i].phase);
        EXPECT_EQ(seen[i].position, expected[i].position);
        EXPECT_EQ(seen[i].delta, Vector2::zero());
        EXPECT_EQ(seen[i].mouseDown, expected[i].down);
        EXPECT_EQ(seen[i].mouseHeld, expected[i].held);
        EXPECT_EQ(seen[i].mouseUp, expected[i].up);
    }
    // The pointer stays where the last finger lifted, although no touch is left.
    EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(10.f, 20.f));
}

TEST_F(InputTest, DragMovesInStepsAndItsReleaseCarriesTheLastStep) {
    // Going from y 100 to 160 in 3 steps moves 20 per frame: Began at 100, Moved at 120 and 140,
    // Ended at 160. The release is itself the third step, so four frames have a touch.
    Input::QueueDrag({100.f, 100.f}, {100.f, 160.f}, 3);
    const auto seen = Record(5);
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Ended};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(seen[i].phase, phases[i]);
        EXPECT_EQ(seen[i].position, Vector2(100.f, 100.f + 20.f * static_cast<float>(i)));
        EXPECT_EQ(seen[i].delta, i == 0 ? Vector2::zero() : Vector2(0.f, 20.f));
    }
    EXPECT_EQ(seen[4].count, 0);
}

TEST_F(InputTest, FingersKeepTheirOrderAndAFingerWithoutNewsIsStationary) {
    Input::QueueTouch(3, TouchPhase::Began, {10.f, 10.f});
    // Different fingers can share a frame, so both Began events apply in the first one.
    Input::QueueTouch(7, TouchPhase::Began, {50.f, 50.f});
    Input::QueueTouch(3, TouchPhase::Moved, {15.f, 10.f}); // the frame after finger 3's Began
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5.f, 0.f));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2::zero());
    ASSERT_NE(Input::FindTouch(7), nullptr);
    EXPECT_EQ(Input::FindTouch(99), nullptr);

    // The capture has to stand before the bad call to catch its error. Two touches are live, so
    // index 5 yields a touch with fingerId 0 and a log entry.
    LogCapture capture;
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "out of range"));
}

TEST_F(InputTest, KeyDownIsTrueOnlyInTheFrameItIsAppliedAndBackIsEscape) {
    // QueueKey presses in one frame and releases in the next, which gives the down, up and quiet
    // frames checked below.
    Input::QueueKey(Key::Back);
    EXPECT_FALSE(Input::GetKeyDown(Key::Back)); // queued, not yet applied
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Back));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Back));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKeyDown(Key::Home));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Back));
    EXPECT_FALSE(Input::GetKey(Key::Back));
    EXPECT_TRUE(Input::GetKeyUp(Key::Back));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Back));

    // QueueKeyDown brings no release, so the second frame still reads held but no longer newly
    // down.
    Input::QueueKeyDown(Key::Home);
    Frame();
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::Home)); // held until released
    EXPECT_FALSE(Input::GetKeyDown(Key::Home));

    EXPECT_EQ(KeyFromName("back"), Key::Escape);
    EXPECT_EQ(KeyFromName("HOME"), Key::Home);
    EXPECT_EQ(KeyFromName("nope"), Key::None);
    EXPECT_EQ(KeyName(Key::Escape), "Back");
}

TEST_F(InputTest, MouseEventsApplyAndSimulationCanBeTurnedOff) {
    // With simulation off, the tap applied in the same frame must leave button 0 up and the
    // pointer at the mouse event's position.
    Input::SetSimulateMouseWithTouches(false);
    Input::QueueTap({5.f, 5.f});
    Input::QueueMouseButton(1, true, {70.f, 80.f});
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(70.f, 80.f));
}

TEST_F(InputTest, ResetDropsQueuedEventsAndLiftsFingers) {
    Input::QueueTouch(0, TouchPhase::Began, {1.f, 1.f});
    Input::QueueKey(Key::Space);
    Frame();
    // At the reset a finger and Space are down and this tap is still waiting, so both applied and
    // queued input have to go.
    Input::QueueTap({2.f, 2.f});
    Engine::Reset();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::pendingFrames(), 0);
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::simulateMouseWithTouches());
    // One more tick shows that the dropped tap does not surface late.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

} // namespace
} // namespace io2d_test
