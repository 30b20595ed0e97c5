#pragma once
// A single inventory slot bound in a scene (an icon, a quantity label and its box, for the
// inventory position it stands for), and the operations of one inventory entry
// (GameManager::InventoryItem, a plain record of the save): making an entry from an item, the
// empty state, copy and swap for the grid drags, and its catalogue item. The entry operations
// stand here so that the record stays a plain aggregate of the stored form.

#include "core/GameManagerSave.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"

#include <string>

class Item;

class InventorySlot : public engine::Behaviour {
  public:
    using Slot = GameManager::InventoryItem;

    int position = 0; ///< the inventory index the slot opens (taken as it is: no hidden entries are skipped)
    engine::Ref<engine::Image> item;
    engine::Ref<engine::Text> quantity;
    engine::Ref<engine::GameObject> quantityDisplay;

    template <class V> void Reflect(V& v) {
        v.Field("position", position);
        v.Field("item", item);
        v.Field("quantity", quantity);
        v.Field("quantityDisplay", quantityDisplay);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Open", &InventorySlot::Open);
        m.Method("Empty", static_cast<void (InventorySlot::*)()>(&InventorySlot::Empty));
    }

    /// Shows the entry's icon, and its quantity when 2 or more (the box hidden otherwise); an entry
    /// the catalogue does not know shows as Empty().
    void LoadInventory(const Slot& itemInSlot);
    /// Hides the icon and the quantity box.
    void Empty();
    /// The item popup's default view for `position`.
    void Open();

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
