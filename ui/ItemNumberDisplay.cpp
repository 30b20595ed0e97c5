/*
 * Reads the owned count from the save and writes it to the label, coloured by whether it is zero.
 */
#include "ui/ItemNumberDisplay.h"

#include "core/ItemNumbers.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/UI.h"

#include <string>

NIBU_COMPONENT(ItemNumberDisplay);

int ItemNumberDisplay::Count() const {
    int count = SaveManager::NumberOfInventoryItem(itemNumber);
    // Two capsule tickets and one super ticket show 3; a label set to super tickets counts those
    // alone.
    if (itemNumber == ItemNumbers::kCapsuleTicket) count += SaveManager::NumberOfInventoryItem(ItemNumbers::kSuperCapsuleTicket);
    return count;
}

void ItemNumberDisplay::SetData() {
    engine::Text* label = textComponent.Get();
    if (!label) return;
    const int count = Count();
    label->text = std::to_string(count);
    label->color = count == 0 ? zeroColor : normalColor;
}
