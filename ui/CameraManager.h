#pragma once
// The world camera's driver on the main scene's camera object. In the free mode one finger drags
// the view sideways; the view keeps some inertia after release and is held inside the horizontal
// borders of the current sub-location. Other modes follow a target, pin the view or lower it for
// the item view. It also holds the table of per-sub-location borders, which the game manager reads
// as its table of additive location scenes. The game manager calls UpdateCam once a frame, before
// the UI update; input is ignored while a page blocks the world or a fade runs.

#include "core/GameManager.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Transform.h"

#include <string>
#include <vector>

class CameraManager : public engine::Behaviour {
  public:
    /// Where a fixed view snaps; NONE is the free view.
    enum class FixedSnap : int {
        NONE = 0,
        LEFT = 1,
        CENTER = 2,
        RIGHT = 3
    };
    /// Items and Panning are set only by scene data; Panning does nothing.
    enum class CamMode : int {
        Free = 0,
        FocusX = 1,
        Locked = 2,
        Items = 3,
        Panning = 4
    };

    /// One sub-location's horizontal extent and its additive scene.
    struct LocationBorders {
        static constexpr engine::RecordInfo kRecord{"CameraManager+LocationBorders", engine::RecordKind::Struct};
        std::string sceneName;
        GameManager::SubLocation subLocation = GameManager::SubLocation::None;
        float minX = 0.f; ///< world units; a CENTER view stands at minX
        float maxX = 0.f;
        bool fixedPosition = false; ///< scene data only; fixedSnapPosition decides
        FixedSnap fixedSnapPosition = FixedSnap::NONE;
        bool extraScene = false; ///< the game manager loads sceneName additively for an activity here

        template <class V> void Reflect(V& v) {
            v.Field("sceneName", sceneName);
            v.Field("subLocation", subLocation);
            v.Field("minX", minX);
            v.Field("maxX", maxX);
            v.Field("fixedPosition", fixedPosition);
            v.Field("fixedSnapPosition", fixedSnapPosition);
            v.Field("extraScene", extraScene);
        }
    };

    static constexpr const char* kNoBorders = "no borders defined or activity location doesnt exist";

    static engine::InstanceSlot<CameraManager> instance; ///< the last camera driver to wake

    bool NoScroll = false;          ///< input is blocked this frame
    engine::Vector3 mousePos;       ///< pointer where the current touch began
    engine::Vector3 cachedCamPos;   ///< camera where the current touch began
    engine::Vector3 prevMousePos;   ///< pointer in the drag's previous frame
    float touchDeltaPosition = 0.f; ///< pointer x now minus at touch start, pixels
    float touchTime = 0.f;          ///< seconds spent dragging in this touch
    float prevDistance = 0.f;       ///< smoothed pointer x movement per frame, pixels
    float dragVelocity = 0.f;       ///< release velocity, world units a second (positive moves the view left)
    bool dragging = false;          ///< the finger moves the view
    bool dragLock = false;          ///< the touch began over a UI element and does not drag
    float panSpeed = 1.f;           ///< release velocity per smoothed pixel a frame
    float dragDeceleration = 5.f;   ///< how fast inertia decays
    float minDrag = 0.f;            ///< slower releases stop at once
    float maxDrag = 0.f;            ///< scene data only
    float inertia = 0.5f;           ///< smoothing of prevDistance (0 keeps the old value, 1 takes the new)
    engine::Ref<engine::Camera> thisCam;
    std::vector<LocationBorders> borders;
    GameManager::SubLocation cameraLocation = GameManager::SubLocation::None;
    engine::Ref<engine::Transform> trackedT; ///< followed in FocusX
    float focusedX = 0.f;                    ///< target x in FocusX
    CamMode camMode = CamMode::Free;

    template <class V> void Reflect(V& v) {
        v.Field("NoScroll", NoScroll);
        v.Field("mousePos", mousePos);
        v.Field("cachedCamPos", cachedCamPos);
        v.Field("prevMousePos", prevMousePos);
        v.Field("touchDeltaPosition", touchDeltaPosition);
        v.Field("touchTime", touchTime);
        v.Field("prevDistance", prevDistance);
        v.Field("dragVelocity", dragVelocity);
        v.Field("dragging", dragging);
        v.Field("dragLock", dragLock);
        v.Field("panSpeed", panSpeed);
        v.Field("dragDeceleration", dragDeceleration);
        v.Field("minDrag", minDrag);
        v.Field("maxDrag", maxDrag);
        v.Field("inertia", inertia);
        v.Field("thisCam", thisCam);
        v.Field("borders", borders);
        v.Field("cameraLocation", cameraLocation);
        v.Field("trackedT", trackedT);
        v.Field("focusedX", focusedX);
        v.Field("camMode", camMode);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Track", &CameraManager::Track);
        m.Method("Focus", &CameraManager::Focus);
        m.Method("FreeCam", &CameraManager::FreeCam);
        m.Method("FindNibu", &CameraManager::FindNibu);
    }

    /// The camera's per-frame step, driven by the game manager after tap dispatch.
    virtual void UpdateCam();
    /// Follows the transform's x (FocusX).
    void Track(engine::Transform* target);
    /// Moves toward this x (FocusX).
    void Focus(float x);
    void FreeCam() { camMode = CamMode::Free; }
    /// Takes the current activity's location and its music, moves the view to the protagonist (the
    /// object tagged "Nibu" under the activity's object) and clamps; skipped in the timelapse mode.
    void FindNibu();
    /// The protagonist's world position; the activity's object (with a warning) when none is tagged.
    engine::Vector3 NibuPos() const;
    /// Half the view width, world units.
    float CamWidth() const;
    /// The first entry for the sub-location; throws std::runtime_error kNoBorders when there is none.
    const LocationBorders& GetBorders(GameManager::SubLocation subLocation) const;
    /// Clamps to the camera location's borders; throws as GetBorders.
    bool LocationCheck();
    /// Clamps the view's x (fixed views pin it, a free view stops at its borders); true when it
    /// moved the view, which also ends the drag and its inertia.
    bool BorderCheck(const LocationBorders& border) { return BorderCheck(border.minX, border.maxX, border.fixedSnapPosition); }
    bool BorderCheck(float min, float max, FixedSnap fixedSnap);

    void Awake() override;
    void OnDestroy() override;

  private:
    bool InputBlocked(bool fading) const;
    void HandleTouch(engine::Camera& camera);
    void FreeMotion(engine::Camera& camera, bool blocked, bool fading);
    /// LocationCheck for the frame step: a missing entry is logged once per sub-location instead of
    /// ending the game manager's frame.
    void FrameClamp();

    GameManager::SubLocation reportedMissing_ = GameManager::SubLocation::None;
    bool missingReported_ = false;
};

NIBU_REFLECT_ENUM(CameraManager::FixedSnap, "CameraManager+FixedSnap", {"NONE", CameraManager::FixedSnap::NONE},
                  {"LEFT", CameraManager::FixedSnap::LEFT}, {"CENTER", CameraManager::FixedSnap::CENTER},
                  {"RIGHT", CameraManager::FixedSnap::RIGHT});
NIBU_REFLECT_ENUM(CameraManager::CamMode, "CameraManager+CamMode", {"Free", CameraManager::CamMode::Free},
                  {"FocusX", CameraManager::CamMode::FocusX}, {"Locked", CameraManager::CamMode::Locked},
                  {"Items", CameraManager::CamMode::Items}, {"Panning", CameraManager::CamMode::Panning});
