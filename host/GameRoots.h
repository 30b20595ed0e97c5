#pragma once
// The expression roots over the game's own live state, kept out of the generic host: `save` reads
// and writes the live save record (SaveManager::save) by field path, so a script can
// `set save.tutorialProgress 5` or `expect save.inventoryItems[0].name == Carrot seeds`.
// The game's sections of `screen` (where the protagonist is, what it does, which sleep-time
// objects are shown) and its event log (activity changes, rolls) live here too.

#include "host/Host.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

/// The game's roots by name; the host adds them with its own built-in roots.
std::map<std::string, Root> GameRoots();

/// "game" (location, activity, queued activity, day or night) and "sleep times" (every
/// CubicleSleepTime of the loaded scenes, shown or away by its object's own active flag).
std::vector<std::pair<std::string, ScreenSection>> GameScreenSections();

/// "game": the event lines of the game, each a change since the last look:
///   activity 12 -> 40 NAME        Save.currentActivity changed (the first line: activity 12 NAME)
///   location City -> Yukiyama     Save.location changed (the first line: location City)
///   cycle Day -> Night            GameManager::_cycle changed (the first line: cycle Day)
///   roll PATH: shown|away         a sleep-time object's own active flag changed, or it appeared
std::vector<std::pair<std::string, EventSource>> GameEventSources();
/// "icons" (host/ScreenIcons.cpp): each bound world icon; its events: icons bound, shown, hidden,
/// and trips (destination and timed stay) as they change.
std::vector<std::pair<std::string, ScreenSection>> IconScreenSections();
std::vector<std::pair<std::string, EventSource>> IconEventSources();

/// "file" (host/FileRoot.cpp): the data folder's files and folders (exists, size, PNG size, names).
Root FileRoot();
/// "loader" (host/ScreenLoader.cpp): the photo loader's tasks in table order and its count.
std::string LoaderScreenSection();

/// `call - CLASS METHOD [ARG]`: the game's static operations that scripts may drive (the named
/// flags and the inventory of SaveManager), each taking at most one text argument. False with
/// `error` set when there is no such operation or its argument is wrong.
bool CallGameStatic(const std::string& cls, const std::string& method, const std::optional<std::string>& argument,
                    std::string& error);

} // namespace host
