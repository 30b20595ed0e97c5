/*
 * Finds a collectible's number by its place in the catalogue and uses it to ask the save whether
 * it is collected.
 */
#include "economy/GachaItem.h"

#include "core/NibuGachaItemData.h"
#include "core/SaveManager.h"

#include <stdexcept>

int GachaItem::GetGachaNum(const NibuGachaItemData& catalogue) const {
    const auto& items = catalogue.gachaItems;
    // Addresses are compared, so a copy of an entry throws even when its fields are equal.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (&items[i] == this) return static_cast<int>(i);
    throw std::out_of_range("Gacha not in array.");
}

int GachaItem::GetGachaNum() const {
    const NibuGachaItemData* catalogue = NibuGachaItemData::Instance();
    if (!catalogue) throw std::out_of_range("Gacha not in array.");
    return GetGachaNum(*catalogue);
}

// Throws, rather than returning false, for an item outside the catalogue.
bool GachaItem::collected(const NibuGachaItemData& catalogue) const {
    return SaveManager::HasGacha(GetGachaNum(catalogue));
}

bool GachaItem::collected() const {
    return SaveManager::HasGacha(GetGachaNum());
}
