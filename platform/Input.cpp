/*
 * Turns queued touch, key and mouse events into the state that game code polls. The Queue
 * functions place events in future frame slots, and ApplyFrame, hooked to the engine's Input
 * stage, consumes one slot per call and folds it into the current state. Events of one finger, of
 * one key or of the mouse go into successive slots, so a press and its release are seen in
 * different frames, while different fingers and keys may share a slot. Everything lives in the
 * single InputState behind S(), including a list of fingers pressed through QueuePress that is
 * updated on queueing, ahead of the visible touches.
 */
#include "platform/Input.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Statics.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <optional>
#include <string>
#include <utility>

namespace engine {

namespace {

constexpr int kMouseButtons = 3;
// Sizes the key arrays; ValidKey refuses anything from Count up before it can be used as an index.
constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

// One record for all kinds: `phase` matters to touches, `key` to keys, `down` to keys and mouse
// buttons, `position` to all but keys.
struct QueuedEvent {
    enum class Kind {
        Touch,
        Key,
        MouseMove,
        MouseButton
    } kind = Kind::Touch;
    int finger = 0; // touches; the mouse button for MouseButton
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Key key = Key::None;
    bool down = false;
};

// The Held arrays last until a release; the Down and Up arrays mark a change and are cleared at
// the start of each ApplyFrame.
struct InputState {
    std::deque<std::vector<QueuedEvent>> frames; // [0] is applied by the next ApplyFrame
    // In order of first appearance; the front one drives the simulated mouse.
    std::vector<Touch> touches;
    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
    Vector2 mouse;
    std::array<bool, kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
    bool simulateMouse = true;
    // Fingers pressed by QueuePress and not yet released, with the point each was last queued at.
    std::vector<std::pair<int, Vector2>> held;
};

// Function-local so that static initialisers of other files may queue or install safely.
InputState& S() {
    static InputState state;
    return state;
}

/// Frame index after the last queued event for which `same` holds (0 when none).
template <class Pred> std::size_t FirstFreeFrame(Pred same) {
    const auto& frames = S().frames;
    // Searched from the back, so the latest match decides. A match in frames[2] returns 3, which
    // may be one past the end; Put then adds the slot. Applied frames are already popped, so a
    // finger with nothing queued gets slot 0.
    for (std::size_t i = frames.size(); i > 0; --i) {
        for (const QueuedEvent& e : frames[i - 1]) {
            if (same(e)) return i;
        }
    }
    return 0;
}

void Put(std::size_t frame, QueuedEvent e) {
    auto& frames = S().frames;
    // Gaps are filled with empty frames, which still take one ApplyFrame each; QueueHold relies on
    // that for its duration.
    while (frames.size() <= frame)
        frames.emplace_back();
    frames[frame].push_back(std::move(e));
}

std::size_t FreeFrameForFinger(int finger) {
    return FirstFreeFrame([finger](const QueuedEvent& e) { return e.kind == QueuedEvent::Kind::Touch && e.finger == finger; });
}

// Matches this key alone, so several keys queued in a row can go down in the same frame.
std::size_t FreeFrameForKey(Key key) {
    return FirstFreeFrame([key](const QueuedEvent& e) { return e.kind == QueuedEvent::Kind::Key && e.key == key; });
}

// Moves and all buttons share one sequence because each of them sets the one mouse position.
std::size_t FreeFrameForMouse() {
    return FirstFreeFrame(
        [](const QueuedEvent& e) { return e.kind == QueuedEvent::Kind::MouseMove || e.kind == QueuedEvent::Kind::MouseButton; });
}

QueuedEvent TouchEvent(int finger, TouchPhase phase, Vector2 position) {
    QueuedEvent e;
    e.kind = QueuedEvent::Kind::Touch;
    e.finger = finger;
    e.phase = phase;
    e.position = position;
    return e;
}

bool ValidKey(Key key) {
    return key != Key::None && static_cast<std::size_t>(key) < kKeys;
}
bool ValidButton(int button) {
    return button >= 0 && button < kMouseButtons;
}

// Down and Up are raised only on a real change, so pressing a held button gives no second Down.
// Simulated touches and queued mouse events both end here and share button 0.
void SetMouseButton(int button, bool down) {
    InputState& s = S();
    auto b = static_cast<std::size_t>(button);
    if (down && !s.mouseHeld[b]) {
        s.mouseHeld[b] = true;
        s.mouseDown[b] = true;
    } else if (!down && s.mouseHeld[b]) {
        s.mouseHeld[b] = false;
        s.mouseUp[b] = true;
    }
}

void ApplyTouch(const QueuedEvent& e) {
    InputState& s = S();
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
    Touch* touch = nullptr;
    if (it == s.touches.end()) {
        // A finger seen first in a later phase is taken as it comes: the host may start mid-gesture.
        s.touches.push_back(Touch{e.finger, e.phase, e.position, Vector2{}, 1});
        // Taken after the push_back, which may move the vector's elements.
        touch = &s.touches.back();
    } else {
        touch = &*it;
        // Must come before `position` is overwritten: a finger going from (10, 10) to (14, 10)
        // reports (4, 0). A new Began on a known finger starts without a delta.
        touch->deltaPosition = e.phase == TouchPhase::Began ? Vector2{} : e.position - touch->position;
        touch->phase = e.phase;
        touch->position = e.position;
    }
    // Only the oldest touch moves the mouse. Once it has ended and been removed, the next finger
    // takes over the position, but button 0 stays up until a Began or a mouse event presses it.
    if (!s.simulateMouse || touch != &s.touches.front()) return;
    s.mouse = touch->position;
    if (e.phase == TouchPhase::Began) SetMouseButton(0, true);
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) SetMouseButton(0, false);
}

void ApplyEvent(const QueuedEvent& e) {
    InputState& s = S();
    switch (e.kind) {
    case QueuedEvent::Kind::Touch:
        ApplyTouch(e);
        break;
    case QueuedEvent::Kind::Key: {
        // Indexed without a check here, because the key queueing functions drop invalid keys.
        auto k = static_cast<std::size_t>(e.key);
        if (e.down && !s.keyHeld[k]) {
            s.keyHeld[k] = true;
            s.keyDown[k] = true;
        } else if (!e.down && s.keyHeld[k]) {
            s.keyHeld[k] = false;
            s.keyUp[k] = true;
        }
        break;
    }
    case QueuedEvent::Kind::MouseMove:
        s.mouse = e.position;
        break;
    case QueuedEvent::Kind::MouseButton:
        // The position moves with the button, so a press is seen together with the point it
        // happened at.
        s.mouse = e.position;
        SetMouseButton(e.finger, e.down);
        break;
    }
}

// KeyFromName accepts every spelling, KeyName returns the first one listed for a key. An alias
// such as "Enter" or "Left" therefore has to follow the preferred name.
constexpr std::pair<std::string_view, Key> kKeyNames[] = {
    {"Escape", Key::Escape},       {"Back", Key::Back},       {"Home", Key::Home},
    {"Menu", Key::Menu},           {"Space", Key::Space},     {"Return", Key::Return},
    {"Enter", Key::Return},        {"Tab", Key::Tab},         {"Backspace", Key::Backspace},
    {"LeftArrow", Key::LeftArrow}, {"Left", Key::LeftArrow},  {"RightArrow", Key::RightArrow},
    {"Right", Key::RightArrow},    {"UpArrow", Key::UpArrow}, {"Up", Key::UpArrow},
    {"DownArrow", Key::DownArrow}, {"Down", Key::DownArrow},  {"F1", Key::F1},
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast is needed because std::tolower is undefined for negative char values other than
        // EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// Its initialiser exists for the side effect: it registers the frame hook and the reset during
// static initialisation, without an explicit call.
[[maybe_unused]] const bool kInstalled = (Input::Install(), true);

} // namespace

Key KeyFromName(std::string_view name) {
    for (const auto& [n, k] : kKeyNames) {
        if (EqualsIgnoreCase(n, name)) return k;
    }
    return Key::None;
}

// A key with no table entry gives "None", which KeyFromName turns back into Key::None.
std::string_view KeyName(Key key) {
    if (key == Key::Back) return "Back"; // the game's name for it; Escape is the same key
    for (const auto& [n, k] : kKeyNames) {
        if (k == key) return n;
    }
    return "None";
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

// Returns a copy; a bad index is logged and yields a default Touch.
Touch Input::GetTouch(int index) {
    const auto& touches = S().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error("Input::GetTouch: index " + std::to_string(index) + " out of range (touchCount is " +
                   std::to_string(touches.size()) + "); check touchCount first");
        return Touch{};
    }
    return touches[static_cast<std::size_t>(index)];
}

// The pointer leads into the live touch list, so it is good only until the next ApplyFrame, Clear
// or reset.
const Touch* Input::FindTouch(int fingerId) {
    for (const Touch& t : S().touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

bool Input::GetKey(Key key) {
    return ValidKey(key) && S().keyHeld[static_cast<std::size_t>(key)];
}
bool Input::GetKeyDown(Key key) {
    return ValidKey(key) && S().keyDown[static_cast<std::size_t>(key)];
}
bool Input::GetKeyUp(Key key) {
    return ValidKey(key) && S().keyUp[static_cast<std::size_t>(key)];
}

// Mouse buttons count as keys here, so with mouse simulation on, the first finger's touch also
// answers true.
bool Input::anyKeyDown() {
    const InputState& s = S();
    return std::any_of(s.keyDown.begin(), s.keyDown.end(), [](bool b) { return b; }) ||
           std::any_of(s.mouseDown.begin(), s.mouseDown.end(), [](bool b) { return b; });
}

Vector3 Input::mousePosition() {
    return Vector3(S().mouse);
}
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && S().mouseHeld[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && S().mouseDown[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && S().mouseUp[static_cast<std::size_t>(button)];
}

// Leaves the held list alone: a finger begun this way is unknown to QueueMove, QueueRelease and
// HeldPointer.
void Input::QueueTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Put(FreeFrameForFinger(fingerId), TouchEvent(fingerId, phase, position));
}

void Input::QueueTap(Vector2 screenPoint, int fingerId) {
    const std::size_t frame = FreeFrameForFinger(fingerId);
    Put(frame, TouchEvent(fingerId, TouchPhase::Began, screenPoint));
    // In one shared frame the Ended would overwrite the Began before anyone could poll it.
    Put(frame + 1, TouchEvent(fingerId, TouchPhase::Ended, screenPoint));
}

void Input::QueueDrag(Vector2 from, Vector2 to, int steps, int fingerId) {
    // Zero or negative steps become 1, which also keeps the division below valid. Four steps from
    // (0, 0) to (100, 0) take five frames: Began at 0, Moved at 25, 50 and 75, Ended at 100.
    steps = std::max(steps, 1);
    std::size_t frame = FreeFrameForFinger(fingerId);
    Put(frame++, TouchEvent(fingerId, TouchPhase::Began, from));
    // The last step arrives with the release, as a finger lifted while moving reports it.
    for (int i = 1; i < steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Put(frame++, TouchEvent(fingerId, TouchPhase::Moved, from + (to - from) * t));
    }
    Put(frame, TouchEvent(fingerId, TouchPhase::Ended, to));
}

void Input::QueueHold(Vector2 screenPoint, int frames, int fingerId) {
    frames = std::max(frames, 1);
    const std::size_t frame = FreeFrameForFinger(fingerId);
    Put(frame, TouchEvent(fingerId, TouchPhase::Began, screenPoint));
    // With frames = 3 the finger is Began once and Stationary twice, then Ended in the fourth
    // frame. The frames between need no events, since ApplyFrame marks untouched fingers
    // Stationary.
    Put(frame + static_cast<std::size_t>(frames), TouchEvent(fingerId, TouchPhase::Ended, screenPoint));
}

void Input::QueueKey(Key key) {
    if (!ValidKey(key)) return;
    const std::size_t frame = FreeFrameForKey(key);
    QueuedEvent e;
    e.kind = QueuedEvent::Kind::Key;
    e.key = key;
    e.down = true;
    Put(frame, e);
    // Put received its own copy, so the event can be reused for the release one frame later.
    e.down = false;
    Put(frame + 1, e);
}

// The key stays held until a QueueKeyUp is applied or the state is reset.
void Input::QueueKeyDown(Key key) {
    if (!ValidKey(key)) return;
    QueuedEvent e;
    e.kind = QueuedEvent::Kind::Key;
    e.key = key;
    e.down = true;
    Put(FreeFrameForKey(key), e);
}

void Input::QueueKeyUp(Key key) {
    if (!ValidKey(key)) return;
    QueuedEvent e;
    e.kind = QueuedEvent::Kind::Key;
    e.key = key;
    e.down = false;
    Put(FreeFrameForKey(key), e);
}

void Input::QueueMouseMove(Vector2 position) {
    QueuedEvent e;
    e.kind = QueuedEvent::Kind::MouseMove;
    e.position = position;
    Put(FreeFrameForMouse(), e);
}

void Input::QueueMouseButton(int button, bool down, Vector2 position) {
    if (!ValidButton(button)) {
        Log::Error("Input::QueueMouseButton: button " + std::to_string(button) + " is not 0, 1 or 2");
        return;
    }
    QueuedEvent e;
    e.kind = QueuedEvent::Kind::MouseButton;
    e.finger = button;
    e.down = down;
    e.position = position;
    Put(FreeFrameForMouse(), e);
}

// Counts the empty frames inside a hold as well.
int Input::pendingFrames() {
    return static_cast<int>(S().frames.size());
}

namespace {

// Points into the held list, so it must not be used after an entry is added or removed.
std::pair<int, Vector2>* HeldEntry(int fingerId) {
    auto& held = S().held;
    const auto it = std::find_if(held.begin(), held.end(), [fingerId](const auto& h) { return h.first == fingerId; });
    return it == held.end() ? nullptr : &*it;
}

} // namespace

bool Input::QueuePress(Vector2 screenPoint, int fingerId) {
    // A finger already held is refused and nothing is queued, which keeps at most one entry per
    // finger.
    if (HeldEntry(fingerId)) return false;
    QueueTouch(fingerId, TouchPhase::Began, screenPoint);
    S().held.emplace_back(fingerId, screenPoint);
    return true;
}

bool Input::QueueMove(Vector2 screenPoint, int fingerId) {
    std::pair<int, Vector2>* held = HeldEntry(fingerId);
    if (!held) return false;
    QueueTouch(fingerId, TouchPhase::Moved, screenPoint);
    // Still valid here because QueueTouch does not change the held list.
    held->second = screenPoint;
    return true;
}

bool Input::QueueRelease(int fingerId) {
    std::pair<int, Vector2>* held = HeldEntry(fingerId);
    if (!held) return false;
    // Releases at the last queued point. It has to run before the erase below, which invalidates
    // `held`.
    QueueTouch(fingerId, TouchPhase::Ended, held->second);
    auto& all = S().held;
    all.erase(all.begin() + (held - all.data()));
    return true;
}

std::optional<Vector2> Input::HeldPointer(int fingerId) {
    const std::pair<int, Vector2>* held = HeldEntry(fingerId);
    if (!held) return std::nullopt;
    return held->second;
}

// Drops queued frames, touches and held keys without raising any Up, and keeps the mouse
// simulation setting. The reset registered in Install differs: it puts that setting back to true
// as well.
void Input::Clear() {
    const bool simulate = S().simulateMouse;
    S() = InputState{};
    S().simulateMouse = simulate;
}

void Input::SetSimulateMouseWithTouches(bool simulate) {
    S().simulateMouse = simulate;
}
bool Input::simulateMouseWithTouches() {
    return S().simulateMouse;
}

void Input::Install() {
    static bool installed = false;
    // A second hook would run ApplyFrame twice per frame, using up two slots and wiping the first
    // one's Down and Up marks.
    if (installed) return;
    installed = true;
    Engine::AddHook(FrameStage::Input, [] { ApplyFrame(); });
    Statics::Register([] { S() = InputState{}; }, "Input");
}

void Input::ApplyFrame() {
    InputState& s = S();
    // Ended and cancelled touches were visible for exactly one frame.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Runs after the removal above, which needs last frame's phases. Events applied below then
    // overwrite Stationary for the fingers that have news.
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2{};
    }
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    // Checked only after the clean-up, so marks and finished touches expire even when nothing is
    // queued.
    if (s.frames.empty()) return;
    std::vector<QueuedEvent> events = std::move(s.frames.front());
    s.frames.pop_front();
    for (const QueuedEvent& e : events)
        ApplyEvent(e);
}

} // namespace engine
