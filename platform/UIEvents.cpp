/*
 * Turns the primary pointer's press, movement and release into handler calls, and answers which
 * graphics lie under a screen point. Install hooks ProcessPointer into the input stage, after a
 * layout sync, so that hit tests read settled rectangles. One PointerState carries the gesture
 * between frames: the press picks the targets for down, click and drag, later frames send to those
 * stored targets wherever the pointer has moved, and the release resets it. Targets are found by
 * walking up from the front hit, and Send rechecks each handler just before calling it.
 */
#include "platform/UIEvents.h"

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Statics.h"
#include "platform/UI.h"

#include <algorithm>

namespace engine {

NIBU_COMPONENT(EventSystem);

namespace {

// The default value means that no gesture is running. Objects are held by Ref because a gesture
// spans frames and a target may be destroyed before the release.
struct PointerState {
    bool pressed = false;
    int pointerId = 0;
    Vector2 pressPosition;
    Vector2 lastPosition;
    Ref<GameObject> pressRaycast; // front hit at the press
    Ref<GameObject> downTarget;   // got OnPointerDown, gets OnPointerUp
    Ref<GameObject> clickTarget;  // gets OnPointerClick if the release lands on it again
    Ref<GameObject> dragTarget;
    bool dragging = false;
};

PointerState& P() {
    static PointerState state;
    return state;
}

// A component that is not a Behaviour has no enabled state to test, so it counts as receiving.
bool Receives(const Component* c) {
    const auto* b = dynamic_cast<const Behaviour*>(c);
    return b == nullptr || b->isActiveAndEnabled();
}

/// The nearest object at or above `go` with an active handler of kind H.
template <class H> GameObject* FindHandlerObject(GameObject* go) {
    // An object whose matching handlers are all inactive is passed over, so its parent can answer
    // instead. A null start, as when nothing was hit, falls straight through to null.
    for (; go; go = go->parent()) {
        for (const auto& c : go->components()) {
            if (dynamic_cast<H*>(c.get()) && Receives(c.get())) return go;
        }
    }
    return nullptr;
}

/// Calls `call` on every active handler of kind H on the object (the list is taken first, so a
/// handler that adds or removes components does not disturb it).
template <class H, class F> void Send(const Ref<GameObject>& target, const char* what, F call) {
    GameObject* go = target.Get();
    if (go == nullptr) return;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : go->components()) {
        if (dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.Get();
        // Checked here and not while collecting, because a handler called earlier in this loop may
        // have destroyed or disabled this one.
        if (c == nullptr || !Receives(c)) continue;
        H* h = dynamic_cast<H*>(c);
        Guarded(what, c, [&] { call(*h); });
    }
}

float DragThreshold() {
    if (const EventSystem* es = Object::FindObjectOfType<EventSystem>()) return static_cast<float>(es->dragThreshold);
    return 10.f;
}

[[maybe_unused]] const bool kInstalled = (EventSystem::Install(), true);

} // namespace

std::vector<UIRaycastHit> EventSystem::RaycastAll(Vector2 screen) {
    std::vector<UIRaycastHit> hits;
    int depth = 0;
    for (Graphic* g : FindObjectsOfType<Graphic>(false)) {
        // Counted before the filter, so depth is the place among all graphics found: if the second
        // of three is not hit, the other two keep depths 1 and 3.
        ++depth;
        // The rectangle first: it rules out most graphics at a third of the cost of the full test.
        if (!g->raycastTarget || !g->ScreenRect().Contains(screen) || !g->IsRaycastable()) continue;
        const Canvas* canvas = g->GetComponentInParent<Canvas>();
        hits.push_back({g, canvas ? canvas->effectiveSortingOrder() : 0, depth});
    }
    // Hits given as (order, depth) of (0, 5), (1, 2), (0, 7) come out as (1, 2), (0, 7), (0, 5).
    std::stable_sort(hits.begin(), hits.end(), [](const UIRaycastHit& a, const UIRaycastHit& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    return hits;
}

bool EventSystem::IsPointerOverUI(Vector2 screen) {
    for (Graphic* g : FindObjectsOfType<Graphic>(false)) {
        if (g->IsRaycastable() && g->ScreenRect().Contains(screen)) return true;
    }
    return false;
}

bool EventSystem::IsFingerOverUI(int fingerId) {
    if (fingerId < 0) return IsPointerOverUI(Vector2(Input::mousePosition()));
    const Touch* touch = Input::FindTouch(fingerId);
    return touch != nullptr && IsPointerOverUI(touch->position);
}

GameObject* EventSystem::FrontObjectAt(Vector2 screen) {
    const auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : &hits.front().graphic->gameObject();
}

void EventSystem::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Input first, so the pointer sees this frame's touches.
    Input::Install();
    Engine::AddHook(FrameStage::Input, [] {
        RectTransform::SyncLayout();
        ProcessPointer();
    });
    Engine::AddHook(FrameStage::AfterUpdate, [] { RectTransform::SyncLayout(); });
    Statics::Register([] { P() = PointerState{}; }, "EventSystem");
}

void EventSystem::ProcessPointer() {
    PointerState& s = P();
    bool began = false, released = false;
    Vector2 position;
    int pointerId = -1;
    if (Input::touchCount() > 0) {
        const Touch t = Input::GetTouch(0);
        began = t.phase == TouchPhase::Began;
        released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        position = t.position;
        pointerId = t.fingerId;
    } else {
        began = Input::GetMouseButtonDown(0);
        released = Input::GetMouseButtonUp(0);
        position = Vector2(Input::mousePosition());
    }

    PointerEventData data;
    data.pointerId = pointerId;
    data.position = position;
    // s still holds the previous frame here, so a press after an idle frame reports no movement.
    // While held, going from (100, 100) to (104, 97) gives (4, -3).
    data.delta = s.pressed ? position - s.lastPosition : Vector2{};

    if (began) {
        s = PointerState{};
        s.pressed = true;
        s.pointerId = pointerId;
        s.pressPosition = position;
        GameObject* front = FrontObjectAt(position);
        s.pressRaycast = front;
        // The three searches may end on different objects: for a button inside a draggable panel,
        // the click target is the button and the drag target the panel.
        s.downTarget = FindHandlerObject<PointerDownHandler>(front);
        s.clickTarget = FindHandlerObject<PointerClickHandler>(front);
        s.dragTarget = FindHandlerObject<DragHandler>(front);
        data.pressPosition = position;
        data.pointerPressRaycast = front;
        Send<PointerDownHandler>(s.downTarget, "OnPointerDown", [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    } else if (!s.pressed) {
        s.lastPosition = position;
        return;
    }

    data.pressPosition = s.pressPosition;
    data.pointerPressRaycast = s.pressRaycast.Get();
    // The press frame is left out because lastPosition is still the blank state's value then. A
    // pointer held still sends no OnDrag.
    if (!began && !(position == s.lastPosition) && s.dragTarget) {
        // Measured from the press point, so slow moves add up: at 4 pixels a frame in one
        // direction and a threshold of 10, the drag starts on the third move, at 12. That frame
        // sends both OnBeginDrag and OnDrag.
        if (!s.dragging && Vector2::Distance(position, s.pressPosition) > DragThreshold()) {
            s.dragging = true;
            data.dragging = true;
            Send<BeginDragHandler>(s.dragTarget, "OnBeginDrag", [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
        }
        data.dragging = s.dragging;
        if (s.dragging) Send<DragHandler>(s.dragTarget, "OnDrag", [&](DragHandler& h) { h.OnDrag(data); });
    }

    // Not an else branch: a press and release within one frame still get down, up and click.
    if (released) {
        data.dragging = s.dragging;
        Send<PointerUpHandler>(s.downTarget, "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        // A drag is not a click; a release elsewhere is not one either.
        if (!s.dragging && s.clickTarget &&
            FindHandlerObject<PointerClickHandler>(FrontObjectAt(position)) == s.clickTarget.Get()) {
            Send<PointerClickHandler>(s.clickTarget, "OnPointerClick", [&](PointerClickHandler& h) { h.OnPointerClick(data); });
        }
        if (s.dragging) Send<EndDragHandler>(s.dragTarget, "OnEndDrag", [&](EndDragHandler& h) { h.OnEndDrag(data); });
        s = PointerState{};
    }
    s.lastPosition = position;
}

} // namespace engine
