#include "platform/Camera.h"

#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

NIBU_COMPONENT(Camera);

namespace {

// A zero or negative size would make every conversion divide by zero; the view shrinks to a
// point instead, which keeps the numbers finite.
float HalfHeight(const Camera& camera) {
    return std::max(camera.orthographicSize, 1e-6f);
}

} // namespace

Camera* Camera::main() {
    for (Camera* camera : FindObjectsOfType<Camera>(false)) {
        if (camera->isActiveAndEnabled() && camera->CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* camera : FindObjectsOfType<Camera>(false)) {
        if (camera->isActiveAndEnabled()) out.push_back(camera);
    }
    return out;
}

int Camera::pixelWidth() const {
    return std::max(Device::ScreenWidth(), 1);
}
int Camera::pixelHeight() const {
    return std::max(Device::ScreenHeight(), 1);
}

Rect Camera::WorldViewRect() const {
    const Vector3 c = transform().position();
    const float h = HalfHeight(*this);
    const float w = h * aspect();
    return Rect(c.x - w, c.y - h, 2.f * w, 2.f * h);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 c = transform().position();
    const float r = transform().rotationZ() * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    const float dx = world.x - c.x, dy = world.y - c.y;
    // Into the camera's frame: rotate by the inverse of its rotation.
    const float lx = dx * cs + dy * sn;
    const float ly = -dx * sn + dy * cs;
    const float h = HalfHeight(*this);
    return {0.5f + lx / (2.f * h * aspect()), 0.5f + ly / (2.f * h), world.z - c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector3 c = transform().position();
    const float r = transform().rotationZ() * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    const float h = HalfHeight(*this);
    const float lx = (viewport.x - 0.5f) * 2.f * h * aspect();
    const float ly = (viewport.y - 0.5f) * 2.f * h;
    return {c.x + lx * cs - ly * sn, c.y + lx * sn + ly * cs, c.z + viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

} // namespace engine
