/*
 * Moves a viewfinder with the pointer and keeps a second camera behind it. The start of a drag
 * stores the world positions of pointer and viewfinder; each drag event places the viewfinder from
 * those two, clamps it inside the canvas and then moves the camera.
 */
#include "ui/CameraDrag.h"

#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "ui/UIController.h"

#include <algorithm>

NIBU_COMPONENT(CameraDrag);

bool CameraDrag::PointerWorld(const engine::PointerEventData& event, engine::Vector3& out) {
    const engine::Camera* main = engine::Camera::main();
    if (main == nullptr) return false;
    out = main->ScreenToWorldPoint(engine::Vector3{event.position.x, event.position.y, 0.f});
    return true;
}

void CameraDrag::PlaceCamera() {
    if (engine::Camera* c = cam.Get())
        c->transform().SetPosition(transform().position() + engine::Vector3{0.f, 0.f, -kCameraDepth});
}

void CameraDrag::SetDrag(engine::Vector2 pos, float rotation) {
    transform().SetPosition(engine::Vector3{pos.x, pos.y, 0.f});
    PlaceCamera();
    transform().SetRotationZ(rotation);
}

void CameraDrag::OnBeginDrag(const engine::PointerEventData& event) {
    if (!PointerWorld(event, cachedPos)) return;
    cachedObjPos = transform().position();
}

void CameraDrag::OnDrag(const engine::PointerEventData& event) {
    engine::Vector3 pointer;
    if (!PointerWorld(event, pointer)) {
        engine::Log::Warning(gameObject().Path() + ": CameraDrag: no main camera to follow the pointer with");
        return;
    }
    const engine::Vector3 at = transform().position();
    // The position is worked out from the start of the drag, not added to the last one, so a
    // clamped viewfinder meets the pointer again at the same grip when the pointer comes back.
    transform().SetPosition(
        engine::Vector3{cachedObjPos.x + (pointer.x - cachedPos.x), cachedObjPos.y + (pointer.y - cachedPos.y), at.z});

    if (const UIController* ui = UIController::instance) {
        const float width = ui->GetUIWidth();
        const float height = ui->GetUIHeight();
        // A canvas 1920 wide gives bounds of -660 and 660. Without a UIController the bounds keep
        // their last or scene values.
        minX = -width / 2.f + kEdgeMargin;
        maxX = width / 2.f - kEdgeMargin;
        minY = -height / 2.f + kEdgeMargin;
        maxY = height / 2.f - kEdgeMargin;
    }
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&transform())) {
        // The world move becomes an anchored move at the sync; the clamp works on that, x first.
        engine::RectTransform::SyncLayout();
        // A canvas narrower than twice the margin leaves no room: the bounds cross, and the
        // viewfinder stays on the lower bound rather than std::clamp's undefined behaviour.
        rect->anchoredPosition.x = std::max(minX, std::min(rect->anchoredPosition.x, maxX));
        rect->anchoredPosition.y = std::max(minY, std::min(rect->anchoredPosition.y, maxY));
        // Brings the clamped anchor back into the world position, which PlaceCamera reads next.
        engine::RectTransform::SyncLayout();
    }
    PlaceCamera();
}
