#pragma once
// A UI element pinned over a point of the world: world icons, the use-item bubble, the crop's bar,
// the base scene's items. Every UI tick its bound owner runs the visibility step, which shows the
// element only once all four corners of its rectangle are on screen and hides it only once none is
// (hidden at once while GameManager::noInteract is set); onVisible and onNotVisible drive the show
// and hide animation of scene data. The animator's "Open" and "Close" triggers are played as scale
// changes one frame later, as the clips would move it.

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "ui/SnapToEdges.h"

#include <string>

namespace engine {
class Canvas;
class Camera;
class RectTransform;
} // namespace engine

/// Corner counts of a UI element's rectangle seen through a camera's screen.
namespace RendererExtensions {
/// Corners of the element's screen rectangle inside (0, 0, screen width, screen height).
int VisibleCorners(const engine::RectTransform& rect, const engine::Camera* camera);
bool IsFullyVisibleFrom(const engine::RectTransform& rect, const engine::Camera* camera);
bool IsVisibleFrom(const engine::RectTransform& rect, const engine::Camera* camera);
} // namespace RendererExtensions

class UIWorldItem : public engine::Behaviour {
  public:
    engine::Vector3 worldPos; ///< the world point the element stands for
    bool visible = false;     ///< shown state, with hysteresis
    engine::Event onVisible;  ///< raised when the element becomes shown
    engine::Event onNotVisible;

    template <class V> void Reflect(V& v) {
        v.Field("worldPos", worldPos);
        v.Field("visible", visible);
        v.Field("onVisible", onVisible);
        v.Field("onNotVisible", onNotVisible);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("UpdatePosition", &UIWorldItem::UpdatePosition);
        m.Method("UpdateTransform", &UIWorldItem::UpdateTransform);
    }

    /// The UI canvas of the conversion: UIController.uiCanvas, taken on first use and kept for the
    /// process (reset with the process statics).
    static engine::Canvas* Canvas();

    /// The visibility step, once per UI tick.
    void UpdateTransform();
    /// Puts the element over worldPos on the screen.
    virtual void UpdatePosition();
    /// A world point through the canvas's camera to the screen, then to a world point of the canvas.
    static engine::Vector3 WorldToUISpace(engine::Vector3 worldPos);
    /// Moves worldPos.x to the sub-location's left or right snap edge (free-view margin 0.5).
    void Snap(SnapToEdges snapSettings, int subLocation);
    /// The animator's trigger, played by the next LateUpdate.
    virtual void SetTrigger(const std::string& trigger);

    void OnEnable() override;
    void LateUpdate() override;

  private:
    void SetVisible(bool shown);

    std::string pending_; ///< the trigger the next LateUpdate plays
};
