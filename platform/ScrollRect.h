#pragma once
// A scroll view as UI state: a content rectangle moved inside a viewport by pointer drags, with
// release inertia and a velocity, and normalised positions.
//
// A drag moves the content's anchoredPosition by the pointer's movement in canvas units (screen
// pixels divided by the canvas scale factor) along the enabled axes. While dragging, LateUpdate
// blends the velocity toward the content's movement per second (factor 10 x frame time); after
// release, with inertia, the content keeps moving by the velocity, which decays by
// decelerationRate per second and stops below 1 unit per second. With movementType Clamped the
// content's edges stay outside the viewport's (a content smaller than the viewport stays at its
// start edge); Unrestricted lets it go anywhere. No elastic overshoot, no scrollbars, no wheel.
//
// Normalised positions: 0 is the content's left (bottom) edge at the viewport's left (bottom), 1
// its right (top) edge at the viewport's right (top); a content no larger than the viewport reads
// 0 on that axis. onValueChanged runs in LateUpdate when the content moved since the last one.

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "platform/UIEvents.h"

namespace engine {

class ScrollRect : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
  public:
    enum class MovementType {
        Unrestricted,
        Clamped
    };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport; ///< null: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f; ///< velocity kept after one second of inertia
    Event onValueChanged;

    template <class V> void Reflect(V& v) {
        v.Field("content", content);
        v.Field("viewport", viewport);
        v.Field("horizontal", horizontal);
        v.Field("vertical", vertical);
        v.Field("movementType", movementType);
        v.Field("inertia", inertia);
        v.Field("decelerationRate", decelerationRate);
        v.Field("onValueChanged", onValueChanged);
    }

    /// Canvas units per second of the content's movement (see the banner).
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
    bool isDragging() const { return dragging_; }

    /// The viewport's rectangle (this object's when none is set).
    RectTransform* viewRect() const;
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    /// How far the content may move along one axis: [min, max] of its anchoredPosition.
    bool ContentRange(int axis, float& min, float& max) const;
    void ClampContent();
    float CanvasScale() const;

    Vector2 velocity_;
    Vector2 prevPosition_;
    bool havePrev_ = false;
    bool dragging_ = false;
};

} // namespace engine

NIBU_REFLECT_ENUM(engine::ScrollRect::MovementType, "ScrollRect+MovementType",
                  {"Unrestricted", engine::ScrollRect::MovementType::Unrestricted},
                  {"Clamped", engine::ScrollRect::MovementType::Clamped});
