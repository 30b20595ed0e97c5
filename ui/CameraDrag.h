#pragma once
// The photo mode viewfinder (on the viewfinder's object, a UI object of the photo canvas): the
// player drags it over the world. It moves in world units by the pointer's world movement, is
// held at least 300 canvas units from the UI canvas's edges (its anchored x clamped first, then
// its y), and carries the photo camera 10 units behind it. CameraPopup drives it between drags.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UIEvents.h"

namespace engine {
class Camera;
}

class CameraDrag : public engine::Behaviour,
                   public engine::BeginDragHandler,
                   public engine::DragHandler,
                   public engine::EndDragHandler {
  public:
    /// How far from the canvas edge the viewfinder's anchored position must stay.
    static constexpr float kEdgeMargin = 300.f;
    /// How far behind the viewfinder the photo camera stands.
    static constexpr float kCameraDepth = 10.f;

    float minX = 0.f; ///< bounds of the anchored position, set at each drag
    float maxX = 0.f;
    float minY = 0.f;
    float maxY = 0.f;
    engine::Vector3 cachedPos;       ///< pointer world position at drag start
    engine::Vector3 cachedObjPos;    ///< viewfinder world position at drag start
    engine::Vector3 cachedCamPos;    ///< scene value; nothing reads it
    engine::Ref<engine::Camera> cam; ///< the photo camera

    template <class V> void Reflect(V& v) {
        v.Field("minX", minX);
        v.Field("maxX", maxX);
        v.Field("minY", minY);
        v.Field("maxY", maxY);
        v.Field("cachedPos", cachedPos);
        v.Field("cachedObjPos", cachedObjPos);
        v.Field("cachedCamPos", cachedCamPos);
        v.Field("cam", cam);
    }

    /// Puts the viewfinder at world (pos, 0) turned by `rotation` degrees, the camera behind it.
    void SetDrag(engine::Vector2 pos, float rotation);

    void OnBeginDrag(const engine::PointerEventData& event) override;
    void OnDrag(const engine::PointerEventData& event) override;
    void OnEndDrag(const engine::PointerEventData&) override {}

  private:
    /// The pointer in the world as the main camera sees it; none without a main camera.
    static bool PointerWorld(const engine::PointerEventData& event, engine::Vector3& out);
    void PlaceCamera();
};
