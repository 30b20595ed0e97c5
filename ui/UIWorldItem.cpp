/*
 * Keeps a UI element over a world point and decides when it counts as shown. UpdatePosition
 * projects worldPos through the canvas's camera and moves the rectangle; UpdateTransform then
 * counts the corners on screen and passes any change to SetVisible, which raises the matching
 * event. Position should therefore be updated before visibility within a tick. Triggers take a
 * separate path: SetTrigger stores a name and LateUpdate turns it into a scale. The canvas
 * reference is shared by all items.
 */
#include "ui/UIWorldItem.h"

#include "core/GameManager.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Statics.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "ui/CameraManager.h"
#include "ui/UIController.h"

#include <array>
#include <stdexcept>

NIBU_COMPONENT(UIWorldItem);

namespace {

engine::Ref<engine::Canvas> cachedCanvas;
[[maybe_unused]] const int cachedCanvasReset = engine::Statics::Register([] { cachedCanvas.Reset(); }, "UIWorldItem.canvas");

// Distances kept from the edge: the first inside a sub-location's borders when the view is free,
// the second inside the camera's view when it is fixed.
constexpr float kFreeViewMargin = 0.5f;
constexpr float kFixedViewInset = 0.45f;

} // namespace

// ---- corner counts ----

int RendererExtensions::VisibleCorners(const engine::RectTransform& rect, const engine::Camera* camera) {
    // Without a camera the device's screen size stands in, so the count still works.
    const float width = camera ? static_cast<float>(camera->pixelWidth()) : static_cast<float>(engine::Device::ScreenWidth());
    const float height = camera ? static_cast<float>(camera->pixelHeight()) : static_cast<float>(engine::Device::ScreenHeight());
    const engine::Rect screen(0.f, 0.f, width, height);
    // UI objects sit in screen pixels (see platform/UI.h), so the world corners are the screen ones.
    const engine::Rect r = rect.ScreenRect();
    const std::array<engine::Vector2, 4> corners{r.min(), engine::Vector2{r.xMin(), r.yMax()}, r.max(),
                                                 engine::Vector2{r.xMax(), r.yMin()}};
    int count = 0;
    for (const engine::Vector2& corner : corners)
        if (screen.Contains(corner)) ++count;
    return count;
}

bool RendererExtensions::IsFullyVisibleFrom(const engine::RectTransform& rect, const engine::Camera* camera) {
    return VisibleCorners(rect, camera) == 4;
}

bool RendererExtensions::IsVisibleFrom(const engine::RectTransform& rect, const engine::Camera* camera) {
    return VisibleCorners(rect, camera) > 0;
}

// ---- snapping ----

float SnapEdgeX(SnapToEdges snap, int subLocation, float freeMargin, float x) {
    if (snap == SnapToEdges::NONE) return x;
    const CameraManager* cameras = CameraManager::instance;
    // Reached only for a real snap; NONE has already returned x and needs no camera manager.
    if (!cameras) throw std::runtime_error("no borders defined or activity location doesnt exist");
    const CameraManager::LocationBorders& borders = cameras->GetBorders(static_cast<GameManager::SubLocation>(subLocation));
    const float w = cameras->CamWidth();
    // The stored snap position counts only while fixedPosition is set; otherwise the free-view
    // edges below stay in force.
    const CameraManager::FixedSnap view = borders.fixedPosition ? borders.fixedSnapPosition : CameraManager::FixedSnap::NONE;
    float left = borders.minX + freeMargin;
    float right = borders.maxX - freeMargin;
    switch (view) {
    case CameraManager::FixedSnap::NONE:
        break;
    case CameraManager::FixedSnap::LEFT:
        // A fixed view shows one camera width from the border. With minX 0 and width 10, the edges
        // are 0.45 and 9.55.
        left = borders.minX + kFixedViewInset;
        right = borders.minX + w - kFixedViewInset;
        break;
    case CameraManager::FixedSnap::CENTER:
        left = borders.minX - w + kFixedViewInset;
        right = borders.minX + w - kFixedViewInset;
        break;
    case CameraManager::FixedSnap::RIGHT:
        // Measured back from the right border: with maxX 30 and width 10, the edges are 20.45 and
        // 29.55.
        left = borders.maxX - w + kFixedViewInset;
        right = borders.maxX - kFixedViewInset;
        break;
    }
    return snap == SnapToEdges::LEFT ? left : right;
}

// ---- UIWorldItem ----

engine::Canvas* UIWorldItem::Canvas() {
    if (!cachedCanvas)
        if (const UIController* ui = UIController::instance) cachedCanvas = ui->uiCanvas;
    return cachedCanvas.Get();
}

void UIWorldItem::SetVisible(bool shown) {
    // The events are raised on a change only, so calling this every tick does not restart the
    // animations.
    if (visible == shown) return;
    // Stored before the event runs, so a listener that reads the flag sees the new state.
    visible = shown;
    (shown ? onVisible : onNotVisible).Invoke();
}

void UIWorldItem::UpdateTransform() {
    if (GameManager::noInteract) {
        SetVisible(false);
        return;
    }
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&transform());
    if (!rect) return;
    const int corners = RendererExtensions::VisibleCorners(*rect, engine::Camera::main());
    // With two corners on screen nothing changes either way: a shown element stays shown and a
    // hidden one stays hidden. This gap stops flicker at the screen's edge.
    if (visible ? corners == 0 : corners == 4) SetVisible(!visible);
}

engine::Vector3 UIWorldItem::WorldToUISpace(engine::Vector3 worldPos) {
    engine::Canvas* canvas = Canvas();
    const engine::Camera* camera = canvas ? canvas->EffectiveCamera() : engine::Camera::main();
    // With no camera there is nothing to project through, and the point comes back unchanged.
    if (!camera) return worldPos;
    const engine::Vector3 screen = camera->WorldToScreenPoint(worldPos);
    const auto* canvasRect = canvas ? dynamic_cast<const engine::RectTransform*>(&canvas->transform()) : nullptr;
    if (!canvasRect) return {screen.x, screen.y, 0.f};
    // A canvas's world points are screen pixels (platform/UI.h); going through the layout rather
    // than the canvas's Transform keeps the answer right before the first layout sync.
    const engine::Vector2 local = canvasRect->ScreenToLocalPoint({screen.x, screen.y});
    const engine::Vector2 world = canvasRect->LocalToScreenPoint(local);
    return {world.x, world.y, 0.f};
}

void UIWorldItem::UpdatePosition() {
    const engine::Vector3 target = WorldToUISpace(worldPos);
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    engine::GameObject* parent = gameObject().parent();
    const auto* parentRect = parent ? dynamic_cast<const engine::RectTransform*>(&parent->transform()) : nullptr;
    // Without a parent rectangle or a canvas there is no anchored layout to work with, so the
    // Transform is set directly.
    if (!rect || !parentRect || !rect->IsOnCanvas()) {
        transform().SetPosition(target);
        return;
    }
    // The layout places UI objects by their anchored position; moving that keeps the rectangle
    // right for the visibility step of this very tick (the Transform follows at the next sync).
    const engine::Vector2 pivotNow = rect->LocalToScreenPoint({0.f, 0.f});
    // Both points are taken into the parent's space, and only their difference is added, so the
    // anchors need not be known. A pivot at (10, 0) with a target at (25, 5) moves
    // anchoredPosition by (15, 5).
    const engine::Vector2 to = parentRect->ScreenToLocalPoint({target.x, target.y});
    const engine::Vector2 from = parentRect->ScreenToLocalPoint(pivotNow);
    rect->anchoredPosition += to - from;
}

void UIWorldItem::Snap(SnapToEdges snapSettings, int subLocation) {
    if (snapSettings == SnapToEdges::NONE) return;
    worldPos.x = SnapEdgeX(snapSettings, subLocation, kFreeViewMargin, worldPos.x);
    // Applied at once, so the element does not wait for its next position update.
    UpdatePosition();
}

void UIWorldItem::OnEnable() {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&transform());
    if (rect && RendererExtensions::IsFullyVisibleFrom(*rect, engine::Camera::main())) {
        SetVisible(true);
        return;
    }
    // Set directly, so onNotVisible is not raised on enabling. The element then needs all four
    // corners on screen to be shown.
    visible = false;
}

void UIWorldItem::SetTrigger(const std::string& trigger) {
    // Only one trigger is held: a second one before LateUpdate replaces the first.
    pending_ = trigger;
}

void UIWorldItem::LateUpdate() {
    // The scale changes after the frame's Update, as the open and close clips would move it.
    if (pending_ == "Open")
        transform().SetLocalScale({1.f, 1.f, 1.f});
    else if (pending_ == "Close")
        transform().SetLocalScale({0.f, 0.f, 0.f});
    // Cleared after any trigger, so names other than the two above are dropped without effect.
    pending_.clear();
}
