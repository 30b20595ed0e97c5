/*
 * Registers the page and answers the membership question straight from the saved inventory,
 * caching nothing.
 */
#include "economy/CashShopUIPage.h"

#include "core/ItemNumbers.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(CashShopUIPage);

bool CashShopUIPage::IsClubMoonSubscribed() {
    return SaveManager::HasInventoryItem(ItemNumbers::kMoonClub);
}
