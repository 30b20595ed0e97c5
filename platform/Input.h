#pragma once
// Input: the touches, mouse and keys of the current frame. Nothing here reads a device: the host
// and the tests queue events, and the Input stage of each frame (Engine::Tick, step 3) applies the
// next frame's worth of them, so game code sees a touch begin, move and end on successive frames
// exactly as a phone reports them.
//
// The frame queue is a list of future frames. QueueTouch/QueueKeyDown/QueueMouse* add to the next
// frame; the gestures (QueueTap, QueueDrag, QueueKey) occupy several frames and start on the first
// frame after everything already queued for the same finger or key, so two taps queued one after
// the other become two separate taps.
//
// The mouse mirrors touch 0 (position, button 0 down on Began, up on Ended or Canceled) unless
// SetSimulateMouseWithTouches(false); queued mouse events apply as well, after the touches.
//
// The module registers its Input-stage hook from a static initialiser of Input.cpp (the libraries
// are linked whole); Install() does the same and may be called again, it registers once. Its state
// is cleared by Engine::Reset (through Statics).

#include "platform/Math.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase {
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled
};

/// One finger on the screen this frame. Positions are screen pixels, origin bottom-left.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 deltaPosition; ///< movement since the previous frame (0 on Began and when stationary)
    int tapCount = 1;
};

/// The keys the game looks at. The Android back key arrives as Escape, so the two are one key.
enum class Key {
    None = 0,
    Escape,
    Back = Escape,
    Home,
    Menu,
    Space,
    Return,
    Tab,
    Backspace,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F1,
    Count, ///< not a key: the number of key slots
};

/// "Back"/"Escape", "Home", "Space", ... (as the host's script verbs spell them); Key::None when unknown.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

class Input {
  public:
    // ---- what game code reads (the state of the current frame) ----
    static int touchCount();
    /// The touch at index i (0 .. touchCount()-1), in the order the fingers went down. Out of
    /// range gives an error log and a default touch.
    static Touch GetTouch(int index);
    /// The current touch of a finger, or null when that finger is not down (valid for one call).
    static const Touch* FindTouch(int fingerId);

    static bool GetKey(Key key);     ///< held
    static bool GetKeyDown(Key key); ///< went down this frame
    static bool GetKeyUp(Key key);   ///< went up this frame
    static bool anyKeyDown();        ///< any key or mouse button went down this frame

    static Vector3 mousePosition();
    /// Buttons 0 (primary), 1 (secondary), 2 (middle).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // ---- injection (host, tests) ----
    /// A raw touch event for the next frame. The delta is computed from the finger's previous
    /// position (0 for Began).
    static void QueueTouch(int fingerId, TouchPhase phase, Vector2 position);
    /// Began in one frame, Ended in the next at the same point (delta 0).
    static void QueueTap(Vector2 screenPoint, int fingerId = 0);
    /// Began at `from`, then equal steps towards `to`: steps-1 Moved frames and an Ended frame
    /// that makes the last step (so the release carries a delta, and a drag is no tap).
    static void QueueDrag(Vector2 from, Vector2 to, int steps = 5, int fingerId = 0);
    /// Began at the point, held still (Stationary) for frames-1 frames, Ended there on the frame
    /// after: a press that lasts `frames` frames.
    static void QueueHold(Vector2 screenPoint, int frames, int fingerId = 0);
    /// A held pointer, for presses whose length and path the caller decides frame by frame:
    /// QueuePress puts the finger down (after everything queued for it), QueueMove moves it,
    /// QueueRelease lifts it where it was last moved. Each is false, queueing nothing, when the
    /// finger is already held (press) or not held (move, release).
    static bool QueuePress(Vector2 screenPoint, int fingerId = 0);
    static bool QueueMove(Vector2 screenPoint, int fingerId = 0);
    static bool QueueRelease(int fingerId = 0);
    /// Where a finger held by QueuePress was last queued; none when it is not held.
    static std::optional<Vector2> HeldPointer(int fingerId = 0);
    /// Pressed in one frame and released in the next.
    static void QueueKey(Key key);
    static void QueueKeyDown(Key key);
    static void QueueKeyUp(Key key);
    static void QueueMouseMove(Vector2 position);
    static void QueueMouseButton(int button, bool down, Vector2 position);
    /// Frames of queued events not yet applied.
    static int pendingFrames();
    /// Drops queued events, held pointers and the current state (touches lifted without an Ended phase).
    static void Clear();

    static void SetSimulateMouseWithTouches(bool simulate);
    static bool simulateMouseWithTouches();

    // ---- engine side ----
    /// Registers the Input-stage hook once (see the banner).
    static void Install();
    /// Advances the state by one frame: lifts ended touches, makes the rest stationary, clears the
    /// per-frame flags, then applies the next frame of queued events. The hook calls it.
    static void ApplyFrame();
};

} // namespace engine
