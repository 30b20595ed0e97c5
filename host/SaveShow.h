#pragma once
// `nibu save show FILE`: every field of a save file (the MS-NRBF savedGames.gd the game writes),
// one a line in declaration order, path-named ("inventoryItems[0].name = Carrot seeds"); a list
// first gives its length, a date-time its ticks and kind, an absent value reads "null".

#include "core/GameManager.h"

#include <iosfwd>
#include <string>

namespace host {

/// The lines `save show` prints for a record.
std::string SaveFieldLines(const GameManager::Save& record);

/// Reads the save file at `path` and prints its fields to `out`. A missing file, or one that is not
/// a save (the reader's message, naming the file), is reported on `err` with exit status 2.
int SaveShowCommand(const std::string& path, std::ostream& out, std::ostream& err);

} // namespace host
