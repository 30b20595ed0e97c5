// The activity scheduler of the game manager.
// Least body: the calls the game manager's lifecycle makes, with only the refreshes and the
// first-scene mark; the activity scheduler replaces this file.

#include "core/GameManager.h"
#include "economy/CarrotFarm.h"
#include "economy/FertiliserSystem.h"
#include "platform/GameObject.h"
#include "ui/Blackout.h"

void GameManager::RunChecks() {
    if (Blackout::instance && Blackout::instance->FadingInProgress()) return;
    if (FertiliserSystem* fertiliser = fertiliserSystem.Get()) fertiliser->UpdateFertiliser();
    if (CarrotFarm* crop = farm.Get()) crop->UpdateCarrot();
}

void GameManager::RunActivity() {
    // Nothing to show until the activity table exists.
}

void GameManager::OnLoadedExtraScene(engine::Scene scene, engine::LoadSceneMode mode) {
    (void)scene;
    if (mode != engine::LoadSceneMode::Additive) return;
    gameInit = true;
    // Stands for the sleep-time rolls, whose end fades the screen in.
    if (Blackout* fade = blackout ? blackout.Get() : Blackout::instance) fade->SetInstant(Blackout::FadeStatus::White);
}

engine::GameObject* GameManager::CurrentActivityObject() const {
    return nullptr; // no activity objects are made yet
}
