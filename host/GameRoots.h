#pragma once
// The expression roots over the game's own live state, kept out of the generic host: `save` reads
// and writes the live save record (SaveManager::save) by field path, so a script can
// `set save.tutorialProgress 5` or `expect save.inventoryItems[0].name == Carrot seeds`.

#include <map>
#include <string>

namespace host {

struct Root;

/// The game's roots by name; the host adds them with its own built-in roots.
std::map<std::string, Root> GameRoots();

} // namespace host
