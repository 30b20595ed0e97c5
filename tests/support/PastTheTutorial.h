#pragma once
// For fixtures whose main scene wakes into a new game but whose tests play a game past its start:
// undoes what the new game's first tutorial routine set, as a game loaded from a save finds it.

#include "core/GameManager.h"
#include "economy/CarrotFarm.h"
#include "ui/CameraManager.h"
#include "ui/UIController.h"

namespace gametest {

/// Stops the manager's routines (right after Awake the new game's greeting is the only one; later
/// the test must start any it needs again), clears the crop's forceReady, frees the camera and
/// turns the menu buttons back on. The tutorial progress is the caller's to set.
inline void UndoNewGameTutorial(GameManager& gm) {
    gm.StopAllRoutines();
    if (CarrotFarm* crop = gm.farm.Get()) crop->forceReady = false;
    CameraManager* camera = gm.cameraManager.Get();
    if (!camera) camera = CameraManager::instance;
    if (camera) camera->camMode = CameraManager::CamMode::Free;
    if (UIController* ui = UIController::instance) ui->EnableMenuButtons();
}

} // namespace gametest
