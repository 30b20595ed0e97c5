#include "world/CubicleSleepGroup.h"

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"

#include <algorithm>

NIBU_COMPONENT(CubicleSleepGroup);

bool CubicleSleepGroup::Check(CubicleSleepTime* rolled) {
    if (cachedSleepTime) {
        std::vector<engine::Ref<CubicleSleepTime>>& list = *cachedSleepTime;
        for (std::size_t i = list.size(); i-- > 0;) {
            const CubicleSleepTime* member = list[i].Get();
            if (!member || !member->gameObject().activeInHierarchy()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    } else {
        cachedSleepTime.emplace();
    }
    if (!rolled) return true;
    std::vector<engine::Ref<CubicleSleepTime>>& list = *cachedSleepTime;
    engine::Log::Info("Checking: " + rolled->name());
    if (std::any_of(list.begin(), list.end(), [&](const auto& m) { return m.Get() == rolled; })) return true;
    if (static_cast<int>(list.size()) >= numToActive) {
        engine::Log::Info("Over limit: " + rolled->name());
        return false;
    }
    engine::Log::Info("Adding: " + rolled->name());
    list.emplace_back(rolled);
    return true;
}
