#pragma once
// Pointer events on UI widgets and the pointer-over-UI test.
//
// A raycast at a screen point finds every raycastable Graphic (see Graphic::IsRaycastable) whose
// screen rectangle holds the point, front first: higher canvas sorting order first, then later in
// the hierarchy (drawn later) first.
//
// Every frame, right after Input applies its events, the event system follows the primary pointer
// (touch 0 when a touch exists, else mouse button 0): on press it sends OnPointerDown to the
// nearest handler at or above the front hit, on release OnPointerUp to that same object and
// OnPointerClick when the click handler under the release point is the one under the press; a
// move of more than dragThreshold pixels while pressed starts a drag (OnBeginDrag, OnDrag per move,
// OnEndDrag on release) and cancels the click. Handlers are components that also derive from the
// handler classes below; Button is a click handler.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

#include <vector>

namespace engine {

class Graphic;

struct PointerEventData {
    int pointerId = 0;                         ///< the finger, or -1 for the mouse
    Vector2 position;                          ///< screen pixels now
    Vector2 delta;                             ///< movement since the last event
    Vector2 pressPosition;                     ///< where the press began
    GameObject* pointerPressRaycast = nullptr; ///< object of the front hit at the press (for the call only)
    bool dragging = false;
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};
class BeginDragHandler {
  public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
};
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};
class EndDragHandler {
  public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

/// One graphic under a screen point.
struct UIRaycastHit {
    Graphic* graphic = nullptr; ///< valid for the call only
    int sortingOrder = 0;
    int depth = 0; ///< position in drawing order (larger is in front)
};

/// The scene's event system. The component only marks where scenes keep it; the pointer handling
/// and the tests below work with or without one.
class EventSystem : public Behaviour {
  public:
    int dragThreshold = 10; ///< pixels

    template <class V> void Reflect(V& v) { v.Field("dragThreshold", dragThreshold); }

    /// True when the point is inside the screen rectangle of any raycastable graphic.
    static bool IsPointerOverUI(Vector2 screen);
    /// The same at the current position of a finger (-1: the mouse); false when the finger is not down.
    static bool IsFingerOverUI(int fingerId);
    /// Every raycastable graphic under the point, front first.
    static std::vector<UIRaycastHit> RaycastAll(Vector2 screen);
    /// The object of the front hit, or null.
    static GameObject* FrontObjectAt(Vector2 screen);

    /// Registers the pointer-event hook (after Input's) once; a static initialiser does it.
    static void Install();
    /// Follows the primary pointer for one frame (the hook calls it).
    static void ProcessPointer();
};

} // namespace engine
