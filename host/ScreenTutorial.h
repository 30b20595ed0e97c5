#pragma once
// The tutorial's part of the host: the "tutorial" section of `screen`.

#include <string>

namespace host {

/// "tutorial": Save.tutorialProgress and the tutorial routine running (1 to 5, or none), while a
/// game manager runs.
std::string TutorialSection();

} // namespace host
