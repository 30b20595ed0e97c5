/*
 * Compares ownership of each listed item with reverseMod and fails on the first match; an empty
 * list passes.
 */
#include "world/ItemSleepModifier.h"

#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(ItemSleepModifier);

bool ItemSleepModifier::Check(CubicleSleepTime* rolled) {
    (void)rolled;
    for (int item : itemsRequired)
        if (SaveManager::HasInventoryItem(item) == reverseMod) return false;
    return true;
}
