/*
 * Turns on one listed object by a weighted draw from the global generator. As a modifier it hides
 * the whole list before picking and lets the roll continue; the chance-only entry point leaves
 * objects already on as they are.
 */
#include "world/CubicleSleepToggle.h"

#include "platform/ComponentRegistry.h"
#include "platform/Random.h"

#include <algorithm>
#include <climits>
#include <cstdint>

NIBU_COMPONENT(CubicleSleepToggle);

bool CubicleSleepToggle::Check(CubicleSleepTime* rolled) {
    (void)rolled;
    RunChecks();
    return true;
}

void CubicleSleepToggle::RunChecks() {
    // An empty list returns before the draw, so the generator does not advance.
    if (listOfSleeps.empty()) return;
    for (const SleepObject& entry : listOfSleeps)
        if (engine::GameObject* go = entry.sleepObj.Get()) go->SetActive(false);
    Pick();
}

void CubicleSleepToggle::CheckForChance() {
    if (listOfSleeps.empty()) return;
    Pick();
}

void CubicleSleepToggle::Pick() {
    std::int64_t sum = 0;
    for (SleepObject& entry : listOfSleeps) {
        // Chances 2, 3 and 5 give running sums 2, 5 and 10. A draw of 0 to 2 then picks the first
        // entry, 3 to 5 the second and 6 to 10 the third.
        sum += entry.chance;
        // Scene weights are small; a sum past the int range is clamped rather than wrapped.
        sum = std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX - 1);
        entry.weight = static_cast<int>(sum);
    }
    const int a = engine::Random::Range(0, static_cast<int>(sum) + 1);
    for (std::size_t i = 0; i < listOfSleeps.size(); ++i) {
        // A later entry with chance 0 has the same sum as its predecessor, so its range is empty
        // and it is not picked.
        const bool hit = i == 0 ? listOfSleeps[0].weight >= a : listOfSleeps[i - 1].weight < a && a <= listOfSleeps[i].weight;
        if (!hit) continue;
        if (engine::GameObject* go = listOfSleeps[i].sleepObj.Get()) go->SetActive(true);
        return;
    }
}
