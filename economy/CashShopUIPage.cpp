#include "economy/CashShopUIPage.h"

#include "core/SaveManager.h"

bool CashShopUIPage::IsClubMoonSubscribed() {
    return SaveManager::HasInventoryItem(kClubMoonItem);
}
