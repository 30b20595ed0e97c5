#pragma once
// For the game manager's own sources (core/GameManager*.cpp) only: the live save record, which
// nearly every step of the game manager reads or writes, under one short name.

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"

namespace game_manager {

/// The live record (SaveManager::save).
inline GameManager::Save& Live() {
    return SaveManager::save;
}

} // namespace game_manager
