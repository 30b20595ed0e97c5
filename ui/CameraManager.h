#pragma once
// The world camera's driver on the main scene's camera object. It also holds the table of
// per-sub-location borders, which the game manager reads as its table of additive location scenes.
// Stand-in: the borders table, the free mode and finding the protagonist; the per-frame step does
// nothing (no dragging, focus or clamping of the world camera).

#include "core/GameManager.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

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
        float minX = 0.f;
        float maxX = 0.f;
        bool fixedPosition = false;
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

    static engine::InstanceSlot<CameraManager> instance; ///< the last camera driver to wake

    engine::Ref<engine::Camera> thisCam;
    std::vector<LocationBorders> borders;
    GameManager::SubLocation cameraLocation = GameManager::SubLocation::None;
    CamMode camMode = CamMode::Free;

    template <class V> void Reflect(V& v) {
        v.Field("thisCam", thisCam);
        v.Field("borders", borders);
        v.Field("cameraLocation", cameraLocation);
        v.Field("camMode", camMode);
    }

    /// The camera's per-frame step, driven by the game manager after tap dispatch.
    virtual void UpdateCam() {}
    void FreeCam() { camMode = CamMode::Free; }
    /// The first entry for the sub-location; throws std::runtime_error "no borders defined or
    /// activity location doesnt exist" when there is none.
    const LocationBorders& GetBorders(GameManager::SubLocation subLocation) const;
    /// Moves the view to the protagonist (the object tagged "Nibu" under the current activity's
    /// object) and takes the activity's location; skipped in the timelapse mode.
    void FindNibu();

    void Awake() override;
    void OnDestroy() override;
};

NIBU_REFLECT_ENUM(CameraManager::FixedSnap, "CameraManager+FixedSnap", {"NONE", CameraManager::FixedSnap::NONE},
                  {"LEFT", CameraManager::FixedSnap::LEFT}, {"CENTER", CameraManager::FixedSnap::CENTER},
                  {"RIGHT", CameraManager::FixedSnap::RIGHT});
NIBU_REFLECT_ENUM(CameraManager::CamMode, "CameraManager+CamMode", {"Free", CameraManager::CamMode::Free},
                  {"FocusX", CameraManager::CamMode::FocusX}, {"Locked", CameraManager::CamMode::Locked},
                  {"Items", CameraManager::CamMode::Items}, {"Panning", CameraManager::CamMode::Panning});
