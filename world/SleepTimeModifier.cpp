/*
 * Base of the roll tests: passes everything, and links a modifier to its owner's list and unlinks
 * it on destruction.
 */
#include "world/SleepTimeModifier.h"

#include "platform/ComponentRegistry.h"

#include <algorithm>

NIBU_COMPONENT(SleepTimeModifier);

bool SleepTimeModifier::Check(CubicleSleepTime* rolled) {
    (void)rolled;
    return true;
}

void SleepTimeModifier::AttachToOwner() {
    // An owner already set is kept, so a repeated call changes nothing.
    if (sleepTime) return;
    CubicleSleepTime* owner = GetComponent<CubicleSleepTime>();
    if (!owner) return;
    sleepTime = owner;
    std::vector<engine::Ref<SleepTimeModifier>>& list = owner->modifiers;
    // Matching by id keeps a modifier already in the list from being entered twice.
    if (std::find_if(list.begin(), list.end(), [this](const auto& m) { return m.id() == id(); }) == list.end())
        list.emplace_back(this);
}

void SleepTimeModifier::OnDestroy() {
    CubicleSleepTime* owner = sleepTime.Get();
    if (!owner) return;
    std::vector<engine::Ref<SleepTimeModifier>>& list = owner->modifiers;
    // The entry may already be gone, and erasing end() would be undefined.
    const auto it = std::find_if(list.begin(), list.end(), [this](const auto& m) { return m.id() == id(); });
    if (it != list.end()) list.erase(it);
}
