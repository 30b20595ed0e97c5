/*
 * Moves the scene camera each frame according to its mode: easing towards a height or a followed
 * x, standing still, or following the player's finger with a glide after release. In free mode a
 * touch is turned into a drag offset or a release speed, that is applied to the view, and the
 * result is clamped to the borders of cameraLocation. Drag state is shared by these steps, so a
 * border hit or blocked input clears it to stop the motion. FindNibu sets the location and jumps
 * the view to the protagonist.
 */
#include "ui/CameraManager.h"

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/UIEvents.h"
#include "ui/Blackout.h"
#include "ui/UIController.h"

#include <cmath>
#include <stdexcept>

engine::InstanceSlot<CameraManager> CameraManager::instance{"CameraManager"};

NIBU_COMPONENT(CameraManager);

void CameraManager::Awake() {
    instance.Claim(this);
}

void CameraManager::OnDestroy() {
    instance.Release(this);
}

// The first matching entry wins, and a sub-location without one throws. LocationCheck passes that
// on to its caller, while the per-frame FrameClamp does its own search and logs instead.
const CameraManager::LocationBorders& CameraManager::GetBorders(GameManager::SubLocation subLocation) const {
    for (const LocationBorders& entry : borders)
        if (entry.subLocation == subLocation) return entry;
    throw std::runtime_error(kNoBorders);
}

// ---- modes ----

void CameraManager::Track(engine::Transform* target) {
    trackedT = engine::Ref<engine::Transform>(target);
    // A null target still switches the mode, and the view then eases to the focusedX already
    // stored.
    if (target) focusedX = target->position().x;
    camMode = CamMode::FocusX;
}

void CameraManager::Focus(float x) {
    focusedX = x;
    camMode = CamMode::FocusX;
}

// ---- the protagonist ----

namespace {

// Searches depth first and tests the root itself before its children.
engine::GameObject* FindTagged(engine::GameObject& root, std::string_view tag) {
    if (root.CompareTag(tag)) return &root;
    for (engine::GameObject* child : root.children())
        if (engine::GameObject* found = FindTagged(*child, tag)) return found;
    return nullptr;
}

/// The object tagged "Nibu" under the current activity's object, else that object with a warning;
/// null without a game manager or a shown activity.
engine::GameObject* NibuObject() {
    GameManager* game = GameManager::instance;
    engine::GameObject* activity = game ? game->CurrentActivityObject() : nullptr;
    if (!activity) return nullptr;
    if (engine::GameObject* nibu = FindTagged(*activity, "Nibu")) return nibu;
    engine::Log::Warning("Nibu is not tagged!");
    return activity;
}

} // namespace

void CameraManager::FindNibu() {
    GameManager* game = GameManager::instance;
    if (!game || game->timelapseMode) return;
    const auto& table = game->activities;
    const int current = SaveManager::save.currentActivity;
    if (current < 0 || current >= table.Length()) return;
    // Set before the protagonist is looked up, so the per-frame clamp uses the new activity's
    // borders even when no object is found.
    cameraLocation = table[static_cast<size_t>(current)].location;
    engine::GameObject* nibu = NibuObject();
    if (!nibu) return;
    if (engine::Camera* camera = thisCam.Get()) camera->transform().SetPosition({nibu->transform().position().x, 0.f, -10.f});
    LocationCheck();
}

engine::Vector3 CameraManager::NibuPos() const {
    engine::GameObject* nibu = NibuObject();
    return nibu ? nibu->transform().position() : engine::Vector3{};
}

// ---- borders ----

float CameraManager::CamWidth() const {
    const engine::Camera* camera = thisCam.Get();
    if (!camera) return 0.f;
    const engine::Vector3 left = camera->ScreenToWorldPoint({0.f, 0.f, 0.f});
    const engine::Vector3 right = camera->ScreenToWorldPoint({static_cast<float>(camera->pixelWidth()), 0.f, 0.f});
    // Half the view's width in world units, the distance from its centre to either side, which is
    // how BorderCheck uses it.
    return engine::Vector3::Distance(left, right) * 0.5f;
}

bool CameraManager::LocationCheck() {
    return BorderCheck(GetBorders(cameraLocation));
}

// Returns true when it placed the camera. With borders -20 and 20 and a half width of 8, LEFT
// gives x -12 and RIGHT gives 12; under NONE a view at 15 would show up to 23, so it is brought
// back to 12.
bool CameraManager::BorderCheck(float min, float max, FixedSnap fixedSnap) {
    engine::Camera* camera = thisCam.Get();
    if (!camera) return false;
    const float w = CamWidth();
    const engine::Vector3 position = camera->transform().position();
    float x = position.x;
    switch (fixedSnap) {
    case FixedSnap::LEFT:
        x = min + w;
        break;
    case FixedSnap::RIGHT:
        x = max - w;
        break;
    case FixedSnap::CENTER:
        // Here min is the exact x to stand at, and max is not used.
        x = min;
        break;
    case FixedSnap::NONE:
        if (max - min < 2.f * w) {
            // Narrower than the view (a wide screen): both edges would claim it every frame, so
            // it stands in the middle.
            const float middle = (min + max) * 0.5f;
            // The same borders give exactly the same middle each frame, so the comparison holds
            // once the view is there, and the drag state below is left alone.
            if (x == middle) return false;
            x = middle;
        } else if (min > x - w) {
            x = min + w;
        } else if (max < x + w) {
            x = max - w;
        } else {
            return false;
        }
        break;
    }
    camera->transform().SetPosition({x, 0.f, position.z});
    // Ends the drag and the glide at the border, or the leftover speed would keep pushing the view
    // against it. A finger still down and away from its start point sets dragging again at its
    // next step.
    dragging = false;
    dragVelocity = 0.f;
    touchDeltaPosition = 0.f;
    return true;
}

// ---- the frame ----

bool CameraManager::InputBlocked(bool fading) const {
    if (fading) return true;
    const UIController* ui = UIController::instance;
    return ui && ui->UIActive();
}

void CameraManager::UpdateCam() {
    GameManager* game = GameManager::instance;
    if (game && game->timelapseMode) return;
    engine::Camera* camera = thisCam.Get();
    if (!camera) return;

    // The game manager's own overlay comes first; the last one to wake stands in when there is no
    // manager or it holds none.
    const Blackout* fade = game && game->blackout ? game->blackout.Get() : Blackout::instance.Get();
    const bool fading = fade && fade->FadingInProgress();
    const bool blocked = InputBlocked(fading);
    if (blocked) {
        touchDeltaPosition = 0.f;
        touchTime = 0.f;
        NoScroll = true;
        dragVelocity = 0.f;
    } else {
        NoScroll = false;
    }

    const float dt = engine::Time::deltaTime();
    engine::Transform& view = camera->transform();
    const engine::Vector3 position = view.position();
    switch (camMode) {
    case CamMode::Items:
        // Each frame covers a share of the distance left, a tenth at a frame time of 0.02 s, so
        // the move slows as it nears its goal.
        view.SetPosition(engine::Vector3::Lerp(position, {position.x, -3.5f, position.z}, 5.f * dt));
        break;
    case CamMode::FocusX:
        // While the target lives its x is copied every frame; once it is gone the view settles on
        // the last x seen.
        if (const engine::Transform* target = trackedT.Get()) focusedX = target->position().x;
        view.SetPosition(engine::Vector3::Lerp(position, {focusedX, position.y, position.z}, 5.f * dt));
        break;
    case CamMode::Locked:
    case CamMode::Panning:
        break;
    case CamMode::Free:
        trackedT.Reset();
        if (!blocked && engine::Input::touchCount() > 0) HandleTouch(*camera);
        // Runs even when input is blocked, because it also drops the interrupted touch and keeps
        // the view inside its borders.
        FreeMotion(*camera, blocked, fading);
        break;
    }
}

void CameraManager::HandleTouch(engine::Camera& camera) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    const engine::Vector3 pointer(touch.position);
    switch (touch.phase) {
    case engine::TouchPhase::Began:
        cachedCamPos = camera.transform().position();
        touchDeltaPosition = 0.f;
        prevDistance = 0.f;
        dragVelocity = 0.f;
        dragging = false;
        if (!engine::EventSystem::IsPointerOverUI(touch.position)) {
            mousePos = pointer;
            prevMousePos = pointer;
            dragLock = false;
        } else {
            // A touch that began on the UI stays locked until the next one begins, even if it
            // slides off. Its prevDistance remains 0, so its release gives no glide.
            dragLock = true;
        }
        touchTime = 0.f;
        break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
        if (dragLock) break;
        touchDeltaPosition = pointer.x - mousePos.x;
        // Smooths the movement between steps for the release speed: with inertia 0.5, an earlier
        // 10 and a new step of 20 pixels give 15.
        prevDistance = engine::Mathf::Lerp(prevDistance, pointer.x - prevMousePos.x, inertia);
        prevMousePos = pointer;
        if (std::fabs(touchDeltaPosition) > 0.01f) dragging = true;
        break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
        dragging = false;
        dragVelocity = panSpeed * prevDistance * camera.orthographicSize / static_cast<float>(camera.pixelWidth());
        if (std::fabs(dragVelocity) < minDrag) dragVelocity = 0.f;
        break;
    }
}

void CameraManager::FreeMotion(engine::Camera& camera, bool blocked, bool fading) {
    engine::Transform& view = camera.transform();
    if (dragging) {
        // The view moves against the finger, measured from where both stood when the touch began.
        // With orthographicSize 5 and 1000 pixels of width, a 200 pixel move to the right shifts
        // it 1 unit to the left.
        const float x = cachedCamPos.x - touchDeltaPosition * camera.orthographicSize / static_cast<float>(camera.pixelWidth());
        view.SetPosition({x, cachedCamPos.y, -10.f});
        touchTime += engine::Time::deltaTime();
    }
    if (blocked) {
        // The touch that input blocking interrupted is given up: its start point goes stale, so
        // the rest of it and its release would throw the view. The next touch starts afresh.
        dragging = false;
        dragLock = true;
        prevDistance = 0.f;
    }
    if (dragVelocity != 0.f) {
        const float dt = engine::Time::deltaTime();
        engine::Vector3 position = view.position();
        position.x -= dragVelocity * dt;
        view.SetPosition(position);
        // The glide loses a share of its speed each frame, so it fades out gradually; a border
        // hit, a new touch or blocked input sets it to zero at once.
        dragVelocity = engine::Mathf::Lerp(dragVelocity, 0.f, dt * dragDeceleration);
    }
    if (!fading) FrameClamp();
}

void CameraManager::FrameClamp() {
    for (const LocationBorders& entry : borders) {
        if (entry.subLocation != cameraLocation) continue;
        BorderCheck(entry);
        // A location with borders rearms the report, so a missing one met again later is logged
        // again.
        missingReported_ = false;
        return;
    }
    // Before the first activity is shown the view has no location yet.
    if (cameraLocation == GameManager::SubLocation::None) return;
    // This runs every frame in free mode, so each missing location is logged once rather than
    // flooding the log.
    if (missingReported_ && reportedMissing_ == cameraLocation) return;
    missingReported_ = true;
    reportedMissing_ = cameraLocation;
    engine::Log::Error("CameraManager '" + gameObject().Path() + "': " + kNoBorders + " (sub-location " +
                       std::string(engine::EnumName(cameraLocation)) + "); the view is not clamped");
}
