#pragma once
// The loading scene's and the opening cinematic's part of the host: the "loading" and
// "cinematic" sections of `screen` and the scene-change event lines.

#include "host/Host.h"

#include <string>
#include <utility>

namespace host {

/// "loading": the state (waiting, intro, loading with progress, ready, fading), the art and its
/// colours, the tip, the texts. Empty outside the loading scene.
std::string LoadingSection();
/// "cinematic": the story's state, the subtitle (text, alpha, shown or hidden), the skip control
/// (locked, alpha, the button's hold), the continue button, day or night. Empty outside it.
std::string CinematicSection();
/// "scenes": "scene OLD -> NEW" when the active scene changes (the first line: "scene NEW").
std::pair<std::string, EventSource> SceneEventSource();

} // namespace host
