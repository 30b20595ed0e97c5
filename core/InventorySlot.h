#pragma once
// The operations of one inventory slot (GameManager::InventoryItem, a plain record of the save):
// making a slot from an item, the empty state, copy and swap for the grid drags, and its catalogue
// item. They stand beside the record so that it stays a plain aggregate of the stored form.

#include "core/GameManagerSave.h"

#include <string>

class Item;

class InventorySlot {
  public:
    using Slot = GameManager::InventoryItem;

    InventorySlot() = delete;

    /// A slot holding one of `item` (by its English name); a default slot for no item.
    static Slot FromItem(const Item* item);
    /// A hole: name "" and quantity 0.
    static Slot MakeEmpty() { return Slot{"", 0}; }
    /// The slot is a hole (empty name). Reading it zeroes a hole's quantity, as holes hold nothing.
    static bool Empty(Slot& slot);
    /// True makes the slot a hole; false does nothing.
    static void SetEmpty(Slot& slot, bool empty);
    /// `slot` takes the other's name and quantity; a hole makes it a hole.
    static void Copy(Slot& slot, Slot& other);
    /// `slot` takes the other's contents (through Copy), the other takes the slot's former ones.
    static void Swap(Slot& slot, Slot& other);
    /// The slot's catalogue item; null for a hole or a name not in the catalogue.
    static const Item* GetItem(const Slot& slot);
    /// The slot's item number; 0 for a hole or a name not in the catalogue.
    static int GetNum(const Slot& slot);
    /// " hidden", " food", " KeyItem", " garbage" for each flag of the slot's item, in that order.
    static std::string GetTypeName(const Slot& slot);
};
