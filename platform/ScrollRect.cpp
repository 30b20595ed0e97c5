/*
 * Turns pointer drags and release velocity into changes of the content's anchoredPosition. OnDrag
 * moves the content at once, while LateUpdate measures that movement against prevPosition_ to
 * build velocity_, or spends velocity_ as inertia once dragging_ is false. Both paths end in
 * ClampContent, which takes its limits from ContentRange, as the normalised positions do.
 */
#include "platform/ScrollRect.h"

#include "platform/ComponentRegistry.h"
#include "platform/Time.h"

#include <cmath>

namespace engine {

NIBU_COMPONENT(ScrollRect);

namespace {

float& AxisOf(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float AxisOf(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

} // namespace

// Without a viewport the cast yields null when this object's transform is not a RectTransform, so
// callers check the result.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* view = viewport.Get()) return view;
    return dynamic_cast<RectTransform*>(&transform());
}

float ScrollRect::CanvasScale() const {
    RectTransform* view = viewRect();
    Canvas* canvas = view ? view->rootCanvas() : nullptr;
    const float scale = canvas ? canvas->scaleFactor() : 1.f;
    // A scale of zero or less becomes 1, since callers divide by the result.
    return scale > 0.f ? scale : 1.f;
}

bool ScrollRect::ContentRange(int axis, float& min, float& max) const {
    RectTransform* c = content.Get();
    RectTransform* view = viewRect();
    if (!c || !view) return false;
    // The content's edges relative to the viewport's, in the viewport's units, at its current
    // anchored position; moving anchoredPosition by d moves both edges by d (scale 1 assumed).
    const Rect contentScreen = c->ScreenRect();
    const Rect viewScreen = view->ScreenRect();
    const float scale = CanvasScale();
    const float cMin = AxisOf(contentScreen.min(), axis) / scale;
    const float cMax = AxisOf(contentScreen.max(), axis) / scale;
    const float vMin = AxisOf(viewScreen.min(), axis) / scale;
    const float vMax = AxisOf(viewScreen.max(), axis) / scale;
    const float pos = AxisOf(c->anchoredPosition, axis);
    // Content start edge at the viewport's start: pos + (vMin - cMin); end edge at its end:
    // pos + (vMax - cMax). A smaller content stays at the start edge.
    max = pos + (vMin - cMin);
    // With a viewport of 0..100 and content at -50..250 for pos -50, max is -50 + 50 = 0 and min
    // is -50 - 150 = -200.
    min = pos + (vMax - cMax);
    if (min > max) min = max;
    return true;
}

float ScrollRect::NormalizedPosition(int axis) const {
    float min = 0.f;
    float max = 0.f;
    if (!ContentRange(axis, min, max) || max - min <= 0.f) return 0.f;
    const float pos = AxisOf(content->anchoredPosition, axis);
    return (max - pos) / (max - min);
}

// Inverse of NormalizedPosition: over a range of -200..0, 0.25 gives -50. The value is not
// clamped, so 1.5 gives -300.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    float min = 0.f;
    float max = 0.f;
    if (!ContentRange(axis, min, max)) return;
    AxisOf(content->anchoredPosition, axis) = max - (max - min) * value;
}

void ScrollRect::ClampContent() {
    if (movementType != MovementType::Clamped || !content) return;
    for (int axis = 0; axis < 2; ++axis) {
        float min = 0.f;
        float max = 0.f;
        if (!ContentRange(axis, min, max)) return;
        float& pos = AxisOf(content->anchoredPosition, axis);
        const float clamped = Mathf::Clamp(pos, min, max);
        if (clamped != pos) {
            pos = clamped;
            // Only the axis that hit its limit loses its velocity; inertia on the other axis goes
            // on.
            AxisOf(velocity_, axis) = 0.f;
        }
    }
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    (void)event;
    if (!isActiveAndEnabled()) return;
    velocity_ = Vector2{};
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    const Vector2 delta = event.delta / CanvasScale();
    if (horizontal) content->anchoredPosition.x += delta.x;
    if (vertical) content->anchoredPosition.y += delta.y;
    ClampContent();
}

void ScrollRect::OnEndDrag(const PointerEventData& event) {
    (void)event;
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2{};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0.f) {
        if (dragging_) {
            // The first frame has no previous position, so the content is compared with itself and
            // the movement is zero.
            const Vector2 moved = (c->anchoredPosition - (havePrev_ ? prevPosition_ : c->anchoredPosition)) / dt;
            velocity_ = Vector2::Lerp(velocity_, moved, dt * 10.f);
        } else if (inertia && velocity_.sqrMagnitude() > 0.f) {
            // Raising the rate to dt makes the decay independent of frame rate: two half steps
            // multiply to the same factor as one whole step.
            velocity_ *= std::pow(decelerationRate, dt);
            // Exponential decay alone would not reach zero, so slow axes are cut off here.
            if (std::abs(velocity_.x) < 1.f) velocity_.x = 0.f;
            if (std::abs(velocity_.y) < 1.f) velocity_.y = 0.f;
            if (horizontal) c->anchoredPosition.x += velocity_.x * dt;
            if (vertical) c->anchoredPosition.y += velocity_.y * dt;
            ClampContent();
        } else if (!inertia) {
            velocity_ = Vector2{};
        }
    }
    const bool moved = havePrev_ && (c->anchoredPosition.x != prevPosition_.x || c->anchoredPosition.y != prevPosition_.y);
    prevPosition_ = c->anchoredPosition;
    havePrev_ = true;
    // Invoked last, after prevPosition_ is stored, so a handler that moves the content causes
    // another event in the next LateUpdate, not a lost one.
    if (moved) onValueChanged.Invoke();
}

} // namespace engine
