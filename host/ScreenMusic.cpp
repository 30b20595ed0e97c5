/*
 * Prints the AudioManager's current and fading sources with the fade's progress, and emits a line
 * when its switch counter has moved. The snapshot reads the sources directly, while the watcher
 * relies on the counter and the stored details of the last switch, so it keeps no track names of
 * its own.
 */
#include "host/ScreenMusic.h"

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/ReflectPath.h"
#include "world/AudioManager.h"

#include <sstream>
#include <vector>

namespace host {

namespace {

void SourceLine(std::ostringstream& s, const engine::AudioSource* source, const char* role) {
    // A role with no source is simply left out.
    if (!source) return;
    s << "  " << source->gameObject().name() << " (" << role << "): " << source->clip.ToString() << ", sample "
      << source->timeSamples() << ", volume " << engine::FormatFloat(source->volume) << ", "
      << (source->waitingToPlay() ? "waiting"
          : source->isPlaying()   ? "playing"
                                  : "stopped")
      << "\n";
}

} // namespace

std::string MusicSection() {
    const AudioManager* audio = AudioManager::instance;
    if (!audio) return {};
    std::ostringstream s;
    SourceLine(s, audio->CurrentAudio(), "current");
    SourceLine(s, audio->CrossAudio(), "fading");
    // A crossTime below 1 is a fade still under way and is printed as it stands; from 1 up it
    // reads "done".
    s << "  fade: " << (audio->crossTime < 1.f ? engine::FormatFloat(audio->crossTime) : std::string("done")) << "\n";
    return s.str();
}

std::pair<std::string, EventSource> MusicEventSource() {
    return {"music", [] {
                struct Watch {
                    // Starting at 0 means switches made before the first look still produce a
                    // line.
                    int seen = 0;
                    void operator()(std::vector<std::string>& lines) {
                        const AudioManager* audio = AudioManager::instance;
                        // Compares counts, not track names, so a switch to the same track is
                        // reported too. Several switches between two looks give one line,
                        // describing the latest.
                        if (!audio || audio->switches() == seen) return;
                        seen = audio->switches();
                        const AudioManager::Switch& w = audio->lastSwitch();
                        std::string line = "music " + (w.from.empty() ? std::string("none") : w.from) + " -> " + w.to +
                                           " at sample " + std::to_string(w.startSample) + " (old at " +
                                           std::to_string(w.fromSample) + ")";
                        if (w.fadeDelay > 0.f) line += ", old held " + engine::FormatFloat(w.fadeDelay) + " s";
                        if (w.requestedDelay > 0.f)
                            line += ", beat delay " + engine::FormatFloat(w.requestedDelay) + " s overridden";
                        lines.push_back(line);
                    }
                };
                return EventWatch(Watch());
            }};
}

} // namespace host
