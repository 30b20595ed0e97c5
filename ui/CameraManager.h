#pragma once
// The world camera's driver on the main scene's camera object.
// Least body: only the per-frame step the game manager calls; the world camera replaces it.

#include "platform/Component.h"
#include "platform/Reflect.h"

class CameraManager : public engine::Behaviour {
  public:
    static CameraManager* instance;

    int updates = 0; ///< frames UpdateCam ran (least body: nothing else to show for it)

    template <class V> void Reflect(V& v) { (void)v; }

    /// The camera's per-frame step, driven by the game manager after tap dispatch.
    void UpdateCam() { ++updates; }

    void Awake() override;
    void OnDestroy() override;
};
