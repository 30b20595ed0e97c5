/*
 * Prints two lines, the saved tutorial progress and the routine number, with routine 0 shown as
 * "none"; without a game manager the section is an empty string.
 */
#include "host/ScreenTutorial.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"

#include <sstream>

namespace host {

std::string TutorialSection() {
    const GameManager* gm = GameManager::instance;
    if (gm == nullptr) return {};
    std::ostringstream s;
    s << "  tutorial progress: " << SaveManager::save.tutorialProgress << "\n";
    s << "  tutorial routine: ";
    if (gm->tutorialRoutine == 0)
        s << "none";
    else
        s << gm->tutorialRoutine;
    s << "\n";
    return s.str();
}

} // namespace host
