#pragma once
// The expression roots over the game's own live state, kept out of the generic host: `save` reads
// and writes the live save record (SaveManager::save) by field path, so a script can
// `set save.tutorialProgress 5` or `expect save.inventoryItems[0].name == Carrot seeds`.

#include <map>
#include <optional>
#include <string>

namespace host {

struct Root;

/// The game's roots by name; the host adds them with its own built-in roots.
std::map<std::string, Root> GameRoots();

/// `call - CLASS METHOD [ARG]`: the game's static operations that scripts may drive (the named
/// flags and the inventory of SaveManager), each taking at most one text argument. False with
/// `error` set when there is no such operation or its argument is wrong.
bool CallGameStatic(const std::string& cls, const std::string& method, const std::optional<std::string>& argument,
                    std::string& error);

} // namespace host
