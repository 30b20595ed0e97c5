/*
 * Matches an object's visibility to the inventory only when CheckItem is called; nothing here
 * polls for changes.
 */
#include "economy/UseItem.h"

#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(UseItem);

void UseItem::CheckItem() {
    gameObject().SetActive(SaveManager::HasInventoryItem(itemNum));
}

void UseItem::HideAnimation(int activity) {
    if (activity != activityNum) return;
    if (engine::GameObject* idle = anim.Get()) idle->SetActive(false);
}
