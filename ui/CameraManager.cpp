#include "ui/CameraManager.h"

#include "platform/ComponentRegistry.h"
#include "platform/Statics.h"

CameraManager* CameraManager::instance = nullptr;

NIBU_COMPONENT(CameraManager);
[[maybe_unused]] static const int kCameraManagerStatics = engine::Statics::Register([] { CameraManager::instance = nullptr; }, "CameraManager");

void CameraManager::Awake() {
    instance = this;
}

void CameraManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
