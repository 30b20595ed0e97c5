/*
 * Draws one inventory entry in a scene slot and edits stored entries. Drawing resolves the entry's
 * name through GetItem, and a name that resolves to nothing is drawn like a hole. The static
 * operations change only the records handed to them, so a slot on screen keeps its picture until
 * LoadInventory runs again.
 */
#include "core/InventorySlot.h"

#include "core/Item.h"
#include "core/NibuItemData.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "ui/ShopPopup.h"
#include "ui/UIController.h"

NIBU_COMPONENT(InventorySlot);

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

} // namespace

void InventorySlot::LoadInventory(const Slot& itemInSlot) {
    const Item* shown = GetItem(itemInSlot);
    if (!shown) {
        Empty();
        return;
    }
    if (engine::Image* icon = item.Get()) {
        icon->sprite = shown->icon().path;
        Show(&icon->gameObject(), true);
    }
    // Quantity 1 hides the box and leaves the label's old text in it; quantity 2 writes "2" and
    // shows the box.
    const bool several = itemInSlot.quantity >= 2;
    if (several) {
        if (engine::Text* label = quantity.Get()) label->text = std::to_string(itemInSlot.quantity);
    }
    Show(quantityDisplay.Get(), several);
}

void InventorySlot::Empty() {
    if (engine::Image* icon = item.Get()) Show(&icon->gameObject(), false);
    Show(quantityDisplay.Get(), false);
}

void InventorySlot::Open() {
    const UIController* ui = UIController::instance;
    ShopPopup* popup = ui ? ui->itemPopup.Get() : nullptr;
    if (!popup) {
        engine::Log::Error("InventorySlot '" + gameObject().Path() + "': no item popup (UIController.itemPopup) to open");
        return;
    }
    popup->StartDefault(position);
}

InventorySlot::Slot InventorySlot::FromItem(const Item* item) {
    Slot slot;
    if (item != nullptr) {
        slot.name = item->name.EN;
        slot.quantity = 1;
    }
    return slot;
}

bool InventorySlot::Empty(Slot& slot) {
    if (!slot.name.empty()) return false;
    slot.quantity = 0;
    return true;
}

void InventorySlot::SetEmpty(Slot& slot, bool empty) {
    if (!empty) return;
    slot.name.clear();
    slot.quantity = 0;
}

void InventorySlot::Copy(Slot& slot, Slot& other) {
    slot.name = other.name;
    slot.quantity = other.quantity;
    // A hole may still carry a quantity: from {"", 3} the line above copies 3, then Empty zeroes
    // the source and SetEmpty zeroes the copy.
    if (Empty(other)) SetEmpty(slot, true);
}

void InventorySlot::Swap(Slot& slot, Slot& other) {
    // Taken before Copy overwrites the slot, or its former contents would be lost.
    Slot former = slot;
    Copy(slot, other);
    other.name = std::move(former.name);
    other.quantity = former.quantity;
}

const Item* InventorySlot::GetItem(const Slot& slot) {
    // Holes stop here, since FindItem logs a warning for a name it cannot find.
    if (slot.name.empty()) return nullptr;
    return NibuItemData::FindItem(slot.name);
}

int InventorySlot::GetNum(const Slot& slot) {
    if (slot.name.empty()) return 0;
    return NibuItemData::GetItemNum(slot.name);
}

std::string InventorySlot::GetTypeName(const Slot& slot) {
    std::string description;
    const Item* item = GetItem(slot);
    if (item == nullptr) return description;
    // Each word brings its own leading space, so food plus garbage gives " food garbage".
    if (item->hidden) description += " hidden";
    if (item->food) description += " food";
    if (item->keyItem) description += " KeyItem";
    if (item->garbage) description += " garbage";
    return description;
}
