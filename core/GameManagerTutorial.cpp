// The tutorial routines of the game manager.
// Each routine announces itself in the log and ends; the tutorial steps themselves are not here.

#include "core/GameManager.h"
#include "platform/Log.h"

engine::Routine GameManager::StartTutorial() {
    engine::Log::Info("tutorial boys!");
    co_return;
}

engine::Routine GameManager::StartTutorial2() {
    engine::Log::Info("tutorial 2");
    co_return;
}

engine::Routine GameManager::StartTutorial3() {
    engine::Log::Info("tutorial 3");
    co_return;
}

engine::Routine GameManager::StartTutorial4() {
    engine::Log::Info("tutorial 4");
    co_return;
}

engine::Routine GameManager::StartTutorial5() {
    engine::Log::Info("tutorial 5");
    co_return;
}
