#pragma once
// The music's part of the host: the "music" section of `screen` and its event lines.

#include "host/Host.h"

#include <string>
#include <utility>

namespace host {

/// "music": each music source (clip, sample, volume, playing or not, current or fading) and the
/// fade's progress. Empty without a music manager.
std::string MusicSection();
/// "music": a line per track switch, "music OLD -> NEW at sample S (old at P)", with the held
/// fade or the overridden tempo delay when there is one.
std::pair<std::string, EventSource> MusicEventSource();

} // namespace host
