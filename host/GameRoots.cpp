#include "host/GameRoots.h"

#include "core/SaveManager.h"
#include "host/Host.h"

namespace host {

std::map<std::string, Root> GameRoots() {
    std::map<std::string, Root> roots;
    // The live record always exists: a default one before the first load, the loaded or new game
    // after it, so the root never reports "no record".
    roots["save"] = RecordRoot<GameManager::Save>("save", [] { return &SaveManager::save; });
    return roots;
}

} // namespace host
