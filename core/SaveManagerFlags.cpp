// The named flags of the save record (Save.savedSleep).

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"

#include <algorithm>

namespace {

using Flags = engine::List<CubicleSleepTime::SleepSave>;

// Scans from the front and gives end() when nothing matches, so callers must test the result
// before using it.
Flags::iterator FindFlag(Flags& flags, std::string_view name) {
    return std::find_if(flags.begin(), flags.end(), [name](const CubicleSleepTime::SleepSave& f) { return f.name == name; });
}

} // namespace

void SaveManager::SaveSleep(std::string_view name) {
    Flags& flags = save.savedSleep ? *save.savedSleep : save.savedSleep.emplace();
    const engine::DateTime now = GameManager::CurrentTime();
    // Searching before appending keeps one entry per name: setting a held flag again changes its
    // time and leaves its place in the list.
    if (auto it = FindFlag(flags, name); it != flags.end()) {
        it->SetTimeDone(now);
        return;
    }
    flags.push_back(CubicleSleepTime::SleepSave::Stamped(std::string(name), now));
}

void SaveManager::RemoveSleep(std::string_view name) {
    Flags& flags = save.savedSleep ? *save.savedSleep : save.savedSleep.emplace();
    if (auto it = FindFlag(flags, name); it != flags.end()) flags.erase(it);
}

bool SaveManager::SaveSleepExists(std::string_view name) {
    return GetSleepSave(name) != nullptr;
}

bool SaveManager::SaveSleepExists(const std::vector<std::string>& names, bool any) {
    // Each name converts to a string_view, so the lambda calls the single-name overload and not
    // this one again.
    if (any) return std::any_of(names.begin(), names.end(), [](const std::string& n) { return SaveSleepExists(n); });
    return std::all_of(names.begin(), names.end(), [](const std::string& n) { return SaveSleepExists(n); });
}

CubicleSleepTime::SleepSave* SaveManager::GetSleepSave(std::string_view name) {
    // Leaves before any list is made, so merely asking about a flag does not change the record.
    if (!save.savedSleep) return nullptr;
    auto it = FindFlag(*save.savedSleep, name);
    return it == save.savedSleep->end() ? nullptr : &*it;
}
