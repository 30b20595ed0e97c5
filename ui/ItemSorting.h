#pragma once
// The inventory's type tabs, for the scene's tab buttons: each narrows what the inventory page
// and the bag menu show to one item type, or shows everything again. Only the grids' view
// changes: the save's list keeps every entry in its order and the catalogue is never marked, so
// a save taken while a tab is shown loses nothing, and "all" shows the live list. The three
// lists are the entries of each type found at start (scene state; the tabs read the live list).

#include "core/GameManagerSave.h"
#include "platform/Component.h"
#include "platform/Reflect.h"

#include <vector>

class ItemSorting : public engine::Behaviour {
  public:
    enum class ItemTab {
        UNASSIGNED = 0,
        FOOD = 1,
        HIDDEN = 2,
        KEYITEM = 4,
        GARBAGE = 8,
        USABLE = 16,
    };

    ItemTab itemTab = ItemTab::UNASSIGNED; ///< nothing reads it
    std::vector<GameManager::InventoryItem> foodItems;
    std::vector<GameManager::InventoryItem> garbageItems;
    std::vector<GameManager::InventoryItem> keyItems;

    template <class V> void Reflect(V& v) {
        v.Field("itemTab", itemTab);
        v.Field("foodItems", foodItems);
        v.Field("garbageItems", garbageItems);
        v.Field("keyItems", keyItems);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("SortByKeyItems", &ItemSorting::SortByKeyItems);
        m.Method("SortByFoodItems", &ItemSorting::SortByFoodItems);
        m.Method("SortByGarbageItems", &ItemSorting::SortByGarbageItems);
        m.Method("SortByUsableItems", &ItemSorting::SortByUsableItems);
        m.Method("ShowAllItems", &ItemSorting::ShowAllItems);
        m.Method("SetFlags", &ItemSorting::SetFlags);
        m.Method("UnsetFlags", &ItemSorting::UnsetFlags);
        m.Method("SortInventoryByType", &ItemSorting::SortInventoryByType);
    }

    /// The grids show the entries whose item type is exactly KEY, FOOD or GARBAGE; both rebuilt.
    void SortByKeyItems();
    void SortByFoodItems();
    void SortByGarbageItems();
    /// Does nothing.
    void SortByUsableItems() {}
    /// The grids show the live list again; both rebuilt.
    void ShowAllItems();
    /// The grids set aside every entry whose item type lacks a bit of `type` (Item::ItemType
    /// bits); nothing is rebuilt.
    void SetFlags(int type);
    /// The grids set nothing aside again; nothing is rebuilt.
    void UnsetFlags();
    /// SetFlags(tab), each entry set aside logged "Set flags for NAME"; both grids rebuilt.
    void SortInventoryByType(int tab);

    /// The list as found at start.
    const std::vector<GameManager::InventoryItem>& currInventory() const { return currInventory_; }

    void Start() override;

  private:
    void ShowExactly(int type);

    std::vector<GameManager::InventoryItem> currInventory_;
};

NIBU_REFLECT_ENUM(ItemSorting::ItemTab, "ItemSorting+ItemTab", {"UNASSIGNED", ItemSorting::ItemTab::UNASSIGNED},
                  {"FOOD", ItemSorting::ItemTab::FOOD}, {"HIDDEN", ItemSorting::ItemTab::HIDDEN},
                  {"KEYITEM", ItemSorting::ItemTab::KEYITEM}, {"GARBAGE", ItemSorting::ItemTab::GARBAGE},
                  {"USABLE", ItemSorting::ItemTab::USABLE});
