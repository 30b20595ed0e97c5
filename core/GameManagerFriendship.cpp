// The friendship cache of the game manager.
// Least body: the cache keeps what the scene gave it; the friendship cache replaces this file.

#include "core/GameManager.h"

void GameManager::LoadCharacters() {
}
