// The inventory grid of the save record (Save.inventoryItems), the capsule collection and the
// diary test that live beside it.

#include "core/IEnumerableExtension.h"
#include "core/InventorySlot.h"
#include "core/Item.h"
#include "core/NibuItemData.h"
#include "core/SaveManager.h"
#include "core/TamrinTools.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "ui/ItemDisplay.h"
#include "ui/ItemsMenu.h"
#include "ui/UIController.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

using engine::Log;
using Slot = GameManager::InventoryItem;
using Slots = engine::List<Slot>;

constexpr std::string_view kSuperFertilizer = "Super Fertilizer"; // counted apart by the item-number test

Slots& Inventory() {
    GameManager::Save& save = SaveManager::save;
    return save.inventoryItems ? *save.inventoryItems : save.inventoryItems.emplace();
}

/// The first slot whose name has the slug key `key`; holes match nothing.
Slot* FindSlot(const std::string& key) {
    // A lookup does not create the list; callers that get null may still have no inventory at all.
    if (!SaveManager::save.inventoryItems) return nullptr;
    for (Slot& slot : *SaveManager::save.inventoryItems) {
        // The emptiness test comes before the key comparison so that a hole is passed over even
        // when the wanted key is itself empty. The pointer returned goes into the list's own
        // storage, so an insert or erase makes it stale.
        if (!slot.name.empty() && TamrinTools::SlugKey(slot.name) == key) return &slot;
    }
    return nullptr;
}

// The wanted name is turned into its key once here; the scan then works out one key per filled
// slot.
Slot* FindSlotByName(std::string_view name) {
    return FindSlot(TamrinTools::SlugKey(name));
}

void ArmDelayedSave() {
    // Without a game manager nothing is scheduled, but the change already stands in the live
    // record and goes out with whichever save comes next.
    if (GameManager::instance != nullptr) GameManager::instance->DelaySave();
}

/// The catalogue item at `num`; null, with an error naming the caller, outside the catalogue.
const Item* CatalogueItem(int num, std::string_view caller) {
    const Item* item = NibuItemData::GetItem(num);
    if (item == nullptr) {
        const NibuItemData* data = NibuItemData::Instance();
        Log::Error("SaveManager::" + std::string(caller) + ": item number " + std::to_string(num) + " is not in the catalogue (" +
                   (data == nullptr ? std::string("no catalogue loaded") : std::to_string(data->items.size()) + " items") + ")");
    }
    return item;
}

/// Whether a drag's indexes can be used; logs the fix when not.
bool ValidDrag(const Slots& slots, int oldIndex, int newIndex, std::string_view caller) {
    // The signs are tested before the indexes are cast, since -1 would become a huge unsigned
    // number. Only the source must lie inside the grid: a target past the end is allowed, and the
    // drag methods pad the grid for it. An empty inventory therefore refuses every drag.
    if (oldIndex >= 0 && static_cast<std::size_t>(oldIndex) < slots.size() && newIndex >= 0) return true;
    Log::Error("SaveManager::" + std::string(caller) + ": cannot drag slot " + std::to_string(oldIndex) + " to " +
               std::to_string(newIndex) + " of an inventory of " + std::to_string(slots.size()) + " slots");
    return false;
}

/// Moves the source's contents into a hole at or past the end of the grid (padded with holes).
void DragPastEnd(Slots& slots, std::size_t oldIndex, std::size_t newIndex) {
    // Pads until the target index exists: with 5 slots and a target of 7, three holes are added
    // and the size becomes 8. Slots are passed as indexes because growing the list can move its
    // storage.
    while (slots.size() <= newIndex)
        slots.push_back(InventorySlot::MakeEmpty());
    InventorySlot::Copy(slots[newIndex], slots[oldIndex]);
    // Emptied only after the copy, otherwise the contents would be lost. The source stays as a
    // hole, so the other slots keep their indexes.
    InventorySlot::SetEmpty(slots[oldIndex], true);
}

} // namespace

void SaveManager::RefreshItemGrids(bool itemsMenuToo) {
    if (ItemDisplay* page = engine::Object::FindObjectOfType<ItemDisplay>(true)) page->itemScroll.Check();
    if (!itemsMenuToo) return;
    // The controller's own reference is tried first; the scene search is the fallback when there
    // is no controller or it holds no menu.
    ItemsMenu* bag = UIController::instance ? UIController::instance->itemsMenu.Get() : nullptr;
    if (!bag) bag = engine::Object::FindObjectOfType<ItemsMenu>(true);
    if (bag) bag->itemScroll.Check();
}

// ---- adding and removing ----

void SaveManager::AddInventoryItem(std::string_view name) {
    ArmDelayedSave();
    const Item* item = NibuItemData::FindItem(name);
    // A held slot is topped up even when the catalogue lacks the name, because the null test on
    // the item comes later and stops only new slots. This path returns without rebuilding the
    // grids.
    if (Slot* held = FindSlotByName(name)) {
        // A stored quantity can be anything a save file holds: stop at the largest count.
        if (held->quantity < std::numeric_limits<int>::max()) ++held->quantity;
        return;
    }
    if (item == nullptr) return;

    Slots& slots = Inventory();
    if (item->hidden) {
        // Inserting at the front moves every other slot up by one, so indexes and slot pointers
        // taken before this call no longer fit. Hidden slots must lead because the grids skip that
        // many slots from the start.
        slots.insert(slots.begin(), InventorySlot::FromItem(item));
    } else {
        const auto hole = std::find_if(slots.begin(), slots.end(), [](Slot& s) { return InventorySlot::Empty(s); });
        if (hole != slots.end()) {
            *hole = InventorySlot::FromItem(item);
            return; // a hole is filled in place: the grids show it at their next check
        }
        slots.push_back(InventorySlot::FromItem(item));
    }
    RefreshItemGrids(true);
}

void SaveManager::AddInventoryItem(const Item& item) {
    AddInventoryItem(item.name.EN);
}

void SaveManager::AddInventoryItem(int num) {
    if (const Item* item = CatalogueItem(num, "AddInventoryItem")) AddInventoryItem(*item);
}

void SaveManager::RemoveInventoryItem(std::string_view itemName, int numRemove) {
    ArmDelayedSave();
    Slot* slot = FindSlotByName(itemName);
    if (slot == nullptr) return;
    if (slot->quantity >= 0) {
        // Worked out in 64 bits because a negative numRemove adds: the largest int minus -1 would
        // overflow an int. The next line caps the result before narrowing it. Taking 2 from 5
        // stores 3; taking 5 or more from 5 deletes the slot.
        const long long left = static_cast<long long>(slot->quantity) - numRemove;
        slot->quantity = static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max()));
        if (left <= 0) {
            Slots& slots = *save.inventoryItems;
            // The pointer's distance from the start of the storage gives the slot's index. This
            // holds only because nothing has changed the list since the lookup; after the erase
            // the pointer must not be used.
            slots.erase(slots.begin() + (slot - slots.data()));
        }
    }
    RefreshItemGrids(true);
}

void SaveManager::RemoveInventoryItem(const Item& item, int numRemove) {
    RemoveInventoryItem(item.name.EN, numRemove);
}

void SaveManager::RemoveInventoryItem(int itemNum, int numRemove) {
    if (const Item* item = CatalogueItem(itemNum, "RemoveInventoryItem")) RemoveInventoryItem(*item, numRemove);
}

// ---- what is held ----

bool SaveManager::HasInventoryItem(int itemNum) {
    // Number 0 stands for no item, so the answer is true even with no inventory; this test must
    // stay ahead of the next one.
    if (itemNum == 0) return true;
    if (!save.inventoryItems) return false;
    return std::any_of(save.inventoryItems->begin(), save.inventoryItems->end(), [itemNum](const Slot& slot) {
        return slot.name != kSuperFertilizer && InventorySlot::GetNum(slot) == itemNum;
    });
}

bool SaveManager::HasInventoryItem(std::string_view itemName) {
    return FindSlotByName(itemName) != nullptr;
}

bool SaveManager::HasInventoryItem(const Item& item) {
    return HasInventoryItem(std::string_view(item.name.EN));
}

int SaveManager::NumberOfInventoryItem(const Item& item) {
    // Slots are not added up: if two share a key, only the first one's quantity is given.
    const Slot* slot = FindSlotByName(item.name.EN);
    return slot == nullptr ? 0 : slot->quantity;
}

int SaveManager::NumberOfInventoryItem(int itemNumber) {
    const Item* item = CatalogueItem(itemNumber, "NumberOfInventoryItem");
    return item == nullptr ? 0 : NumberOfInventoryItem(*item);
}

int SaveManager::ItemCount(int itemType) {
    if (!save.inventoryItems) return 0;
    int count = 0;
    for (const Slot& slot : *save.inventoryItems) {
        const Item* item = InventorySlot::GetItem(slot);
        // Counts slots, not pieces: a stack of 20 adds 1. NumberFoodLeft is the one that adds
        // quantities.
        if (item != nullptr && item->HasType(itemType)) ++count;
    }
    return count;
}

int SaveManager::NumberFoodLeft() {
    if (!save.inventoryItems) return 0;
    int food = 0;
    for (const Slot& slot : *save.inventoryItems) {
        const Item* item = InventorySlot::GetItem(slot);
        if (item != nullptr && item->food) food += slot.quantity;
    }
    return food;
}

const Item* SaveManager::GetRandomFood() {
    if (!save.inventoryItems) return nullptr;
    // Shuffles a copy, since shuffling the record's own list would rearrange the player's grid.
    Slots shuffled = *save.inventoryItems;
    IEnumerableExtension::Shuffle(shuffled);
    for (const Slot& slot : shuffled) {
        const Item* item = InventorySlot::GetItem(slot);
        // The first food slot in shuffled order wins, so a stack of 50 counts no more than a
        // single piece. The pointer is to the catalogue item and not to the copied slot, so it
        // outlives the copy.
        if (item != nullptr && item->food) return item;
    }
    return nullptr;
}

// ---- the grid ----

void SaveManager::ShiftInventoryItem(int oldIndex, int newIndex) {
    Slots& slots = Inventory();
    if (!ValidDrag(slots, oldIndex, newIndex, "ShiftInventoryItem")) return;
    const auto from = static_cast<std::size_t>(oldIndex);
    const auto to = static_cast<std::size_t>(newIndex);
    if (to >= slots.size()) {
        DragPastEnd(slots, from, to);
    } else if (!InventorySlot::Empty(slots[to])) {
        Slot moved = slots[from];
        // The target index is used unchanged after the erase, so the item ends exactly at
        // newIndex. In A B C D, dragging 0 to 2 gives B C A D, and dragging 3 to 1 gives A D B C.
        // The slot is copied out first because the erase destroys it.
        slots.erase(slots.begin() + oldIndex);
        slots.insert(slots.begin() + newIndex, std::move(moved));
    } else {
        // Dropping onto a hole shifts nothing: the two slots change in place and the rest keep
        // their indexes.
        InventorySlot::Copy(slots[to], slots[from]);
        InventorySlot::SetEmpty(slots[from], true);
    }
}

void SaveManager::MoveInventoryItem(int oldIndex, int newIndex) {
    Slots& slots = Inventory();
    if (!ValidDrag(slots, oldIndex, newIndex, "MoveInventoryItem")) return;
    const auto from = static_cast<std::size_t>(oldIndex);
    const auto to = static_cast<std::size_t>(newIndex);
    // Holes need no case of their own here, as swapping with one moves the contents and leaves the
    // hole behind.
    if (to < slots.size())
        InventorySlot::Swap(slots[from], slots[to]);
    else
        DragPastEnd(slots, from, to);
}

void SaveManager::SortInventoryByType(int tab) {
    Slots& slots = Inventory();
    constexpr int kHidden = static_cast<int>(Item::ItemType::HIDDEN);
    // Both counts are used only in the log lines below; the sorting relies on the group function
    // alone.
    const int hiddenCount = ItemCount(kHidden);
    const int tabCount = tab == 0 ? 0 : ItemCount(tab);

    // Stable groups: hidden first (the grids skip that many leading slots), then the tab's type,
    // then the rest, holes last, so nothing moves within its group.
    auto group = [tab](const Slot& slot) {
        const Item* item = InventorySlot::GetItem(slot);
        // Holes are told by their empty name, whereas a named slot missing from the catalogue
        // falls to group 2 and is kept.
        if (slot.name.empty()) return 3;
        if (item != nullptr && item->HasType(kHidden)) return 0;
        // The hidden test above comes first, so a hidden item of the tab's type stays in front.
        // Tab 0 is ruled out because every catalogued item has type 0 and would move ahead of the
        // uncatalogued ones.
        if (item != nullptr && tab != 0 && item->HasType(tab)) return 1;
        return 2;
    };
    Slots sorted;
    sorted.reserve(slots.capacity());
    // One pass per group keeps the former order inside it, and each slot belongs to exactly one
    // group, so none is lost or doubled. Rest item, hole, hidden, tab item becomes hidden, tab
    // item, rest item, hole.
    for (int g = 0; g <= 3; ++g) {
        for (const Slot& slot : slots) {
            if (group(slot) == g) sorted.push_back(slot);
        }
    }
    Log::Info("save count2 =" + std::to_string(hiddenCount));
    Log::Info("tempInv count2 =" + std::to_string(tabCount));
    slots = std::move(sorted);
    RefreshItemGrids(false);
}

void SaveManager::RemoveGarbageItems() {
    Slots& slots = Inventory();
    // Runs from the back so that an erase shifts only slots already checked. The test comes before
    // the decrement: 3 slots visit 2, 1, 0, and an empty list visits none.
    for (std::size_t i = slots.size(); i-- > 0;) {
        const Item* item = InventorySlot::GetItem(slots[i]);
        // Neither arms the delayed save nor rebuilds the grids, so a caller that needs either must
        // do it.
        if (item == nullptr || item->hidden) slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// ---- capsules and diary ----

bool SaveManager::SaveGacha(int gachaNum) {
    engine::List<int>& collected = save.gachaCollected ? *save.gachaCollected : save.gachaCollected.emplace();
    // A repeated capsule leaves before the delayed save is armed, as nothing changed.
    if (std::find(collected.begin(), collected.end(), gachaNum) != collected.end()) return false;
    collected.push_back(gachaNum);
    ArmDelayedSave();
    return true;
}

bool SaveManager::HasGacha(int gachaNum) {
    const engine::List<int>& collected = save.gachaCollected ? *save.gachaCollected : save.gachaCollected.emplace();
    return std::find(collected.begin(), collected.end(), gachaNum) != collected.end();
}

bool SaveManager::DiaryCollected(int diaryNum) {
    // Unlike HasGacha, an absent list is left absent here.
    if (!save.diarySaves || save.diarySaves->empty()) return false;
    return std::any_of(save.diarySaves->begin(), save.diarySaves->end(),
                       [diaryNum](const DiaryPage::DiarySave& d) { return d.diaryNumber == diaryNum; });
}
