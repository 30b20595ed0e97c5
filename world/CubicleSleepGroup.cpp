/*
 * Keeps a shared list of admitted sleep times and uses it to cap how many show at once. Each check
 * prunes the list first, so places freed since the last one are available to the sleep time being
 * rolled.
 */
#include "world/CubicleSleepGroup.h"

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"

#include <algorithm>
#include <string>
#include <string_view>

NIBU_COMPONENT(CubicleSleepGroup);

namespace {

/// Logs "<label><name>" through one buffer kept for every line: the log copies the text.
void LogNamed(std::string_view label, const std::string& name) {
    thread_local std::string line;
    line.assign(label);
    line += name;
    engine::Log::Info(line);
}

} // namespace

bool CubicleSleepGroup::Check(CubicleSleepTime* rolled) {
    if (cachedSleepTime) {
        std::vector<engine::Ref<CubicleSleepTime>>& list = *cachedSleepTime;
        // Runs backwards because erasing shifts only the later entries, which have already been
        // visited.
        for (std::size_t i = list.size(); i-- > 0;) {
            const CubicleSleepTime* member = list[i].Get();
            if (!member || !member->gameObject().activeInHierarchy()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    } else {
        cachedSleepTime.emplace();
    }
    // A null roll only prunes the list.
    if (!rolled) return true;
    std::vector<engine::Ref<CubicleSleepTime>>& list = *cachedSleepTime;
    LogNamed("Checking: ", rolled->name());
    // Tested before the limit, so a member passes again in a full group and is not added twice.
    if (std::any_of(list.begin(), list.end(), [&](const auto& m) { return m.Get() == rolled; })) return true;
    // With numToActive 2 and two other members left, a third is refused. The signed comparison
    // makes 0 or a negative limit admit no newcomer.
    if (static_cast<int>(list.size()) >= numToActive) {
        LogNamed("Over limit: ", rolled->name());
        return false;
    }
    LogNamed("Adding: ", rolled->name());
    list.emplace_back(rolled);
    return true;
}
