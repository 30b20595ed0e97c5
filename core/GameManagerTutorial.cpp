// The tutorial routines of the game manager.
// Least body: the first routine only announces itself; the tutorial sequence replaces this file.

#include "core/GameManager.h"
#include "platform/Log.h"

engine::Routine GameManager::StartTutorial() {
    engine::Log::Info("tutorial boys!");
    co_return;
}
