#include "ui/CameraManager.h"

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

#include <functional>
#include <stdexcept>

engine::InstanceSlot<CameraManager> CameraManager::instance{"CameraManager"};

NIBU_COMPONENT(CameraManager);

void CameraManager::Awake() {
    instance.Claim(this);
}

void CameraManager::OnDestroy() {
    instance.Release(this);
}

const CameraManager::LocationBorders& CameraManager::GetBorders(GameManager::SubLocation subLocation) const {
    for (const LocationBorders& entry : borders)
        if (entry.subLocation == subLocation) return entry;
    throw std::runtime_error("no borders defined or activity location doesnt exist");
}

namespace {

engine::GameObject* FindTagged(engine::GameObject& root, std::string_view tag) {
    if (root.CompareTag(tag)) return &root;
    for (engine::GameObject* child : root.children())
        if (engine::GameObject* found = FindTagged(*child, tag)) return found;
    return nullptr;
}

} // namespace

void CameraManager::FindNibu() {
    GameManager* game = GameManager::instance;
    if (!game || game->timelapseMode) return;
    const auto& table = game->activities;
    const int current = SaveManager::save.currentActivity;
    if (current < 0 || current >= table.Length()) return;
    cameraLocation = table[static_cast<size_t>(current)].location;
    engine::GameObject* activity = game->CurrentActivityObject();
    if (!activity) return;
    engine::GameObject* nibu = FindTagged(*activity, "Nibu");
    if (!nibu) {
        engine::Log::Warning("Nibu is not tagged!");
        nibu = activity;
    }
    if (engine::Camera* camera = thisCam.Get()) camera->transform().SetPosition({nibu->transform().position().x, 0.f, -10.f});
}
