/*
 * Narrows the inventory page's grid and the bag menu's grid to one item type by handing both the
 * same view filter, then has them rebuild from the live save list. The tab handlers go through
 * SetViews, which looks the grids up afresh on each call, so a grid the scene lacks is skipped.
 * SetFlags and UnsetFlags change the filter alone, and the slots follow at a later refresh. Start
 * takes copies by type that the filtering does not consult.
 */
#include "ui/ItemSorting.h"

#include "core/InventorySlot.h"
#include "core/Item.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "ui/ItemDisplay.h"
#include "ui/ItemScroll.h"
#include "ui/ItemsMenu.h"
#include "ui/UIController.h"

NIBU_COMPONENT(ItemSorting);

namespace {

constexpr int kKey = static_cast<int>(Item::ItemType::KEY);
constexpr int kFood = static_cast<int>(Item::ItemType::FOOD);
constexpr int kGarbage = static_cast<int>(Item::ItemType::GARBAGE);

/// The inventory page's grid and the bag menu's, where the scene has them.
std::vector<ItemScroll*> Grids() {
    // These point into live components, so callers use them at once and do not keep them.
    std::vector<ItemScroll*> grids;
    if (ItemDisplay* page = engine::Object::FindObjectOfType<ItemDisplay>(true)) grids.push_back(&page->itemScroll);
    ItemsMenu* bag = UIController::instance ? UIController::instance->itemsMenu.Get() : nullptr;
    // Reached when there is no UI controller or it holds no bag reference.
    if (!bag) bag = engine::Object::FindObjectOfType<ItemsMenu>(true);
    if (bag) grids.push_back(&bag->itemScroll);
    return grids;
}

void SetViews(ItemScroll::View view, int type, bool rebuild) {
    for (ItemScroll* grid : Grids()) {
        // The view goes in before Check, which counts pages and fills slots by it.
        grid->SetView(view, type);
        if (rebuild) grid->Check();
    }
}

} // namespace

void ItemSorting::Start() {
    currInventory_.clear();
    keyItems.clear();
    garbageItems.clear();
    foodItems.clear();
    if (!SaveManager::save.inventoryItems) return;
    for (const GameManager::InventoryItem& slot : *SaveManager::save.inventoryItems) {
        currInventory_.push_back(slot);
        const Item* item = InventorySlot::GetItem(slot);
        // An entry with no item found stays in currInventory_ but joins no typed list.
        if (!item) continue;
        const int type = static_cast<int>(item->_type);
        // Whole values are compared, so a type that combines FOOD with another bit is not put in
        // foodItems.
        if (type == kKey) keyItems.push_back(slot);
        if (type == kGarbage) garbageItems.push_back(slot);
        if (type == kFood) foodItems.push_back(slot);
    }
}

void ItemSorting::ShowExactly(int type) {
    SetViews(ItemScroll::View::Exactly, type, true);
}

void ItemSorting::SortByKeyItems() {
    ShowExactly(kKey);
}

void ItemSorting::SortByFoodItems() {
    ShowExactly(kFood);
}

void ItemSorting::SortByGarbageItems() {
    ShowExactly(kGarbage);
}

void ItemSorting::ShowAllItems() {
    SetViews(ItemScroll::View::All, 0, true);
}

void ItemSorting::SetFlags(int type) {
    SetViews(ItemScroll::View::Contains, type, false);
}

void ItemSorting::UnsetFlags() {
    SetViews(ItemScroll::View::All, 0, false);
}

void ItemSorting::SortInventoryByType(int tab) {
    // Sets the filter without a rebuild; the loop at the end then rebuilds each grid once.
    SetFlags(tab);
    if (SaveManager::save.inventoryItems) {
        for (const GameManager::InventoryItem& slot : *SaveManager::save.inventoryItems) {
            const Item* item = InventorySlot::GetItem(slot);
            if (item && !item->hidden && !item->HasType(tab)) engine::Log::Info("Set flags for " + item->name.EN);
        }
    }
    for (ItemScroll* grid : Grids())
        grid->Check();
}
