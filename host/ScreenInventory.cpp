// The inventory screens' part of `screen`: each grid shown (the inventory page's, the bag menu's)
// with its page, view, the items of the page in view with their quantities and highlight, and
// the item being dragged; and the bag menu's panel.

#include "core/GameManagerSave.h"
#include "core/InventorySlot.h"
#include "core/Item.h"
#include "core/SaveManager.h"
#include "host/Host.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/UI.h"
#include "ui/ItemDisplay.h"
#include "ui/ItemScroll.h"
#include "ui/ItemsMenu.h"

#include <sstream>
#include <string>

namespace host {

namespace {

// Null counts as inactive, so callers can pass the result of Get() on a reference that may be
// unset.
bool Active(const engine::Component* c) {
    return c && c->gameObject().activeInHierarchy();
}

const char* ViewName(const ItemScroll& grid) {
    switch (grid.view()) {
    case ItemScroll::View::All:
        return "all";
    case ItemScroll::View::Exactly:
        return "type";
    case ItemScroll::View::Contains:
        return "flags";
    }
    return "all";
}

// Takes an index into the saved inventory, not a grid slot; Grid translates slots with EntryIndex
// first. A missing inventory or an index out of range gives "?" instead of a bad access.
std::string EntryName(int entry) {
    const auto& slots = SaveManager::save.inventoryItems;
    if (!slots || entry < 0 || entry >= static_cast<int>(slots->size())) return "?";
    return (*slots)[static_cast<std::size_t>(entry)].name;
}

void Grid(std::ostringstream& s, const std::string& title, const ItemScroll& grid) {
    const int page = grid.PageShown();
    // PageShown counts from zero, so page 0 of 3 prints as 1/3.
    s << "  " << title << ": page " << page + 1 << "/" << grid.totalPages << ", " << grid.inventorySlots.size() << " slots, view "
      << ViewName(grid);
    if (grid.view() != ItemScroll::View::All) s << " " << grid.viewType();
    s << "\n";
    const int first = page * ItemScroll::kSlotsPerPage;
    // Cuts the last page at the number of slots, so a partly filled page does not index past the
    // end.
    const int end = std::min<int>(first + ItemScroll::kSlotsPerPage, static_cast<int>(grid.inventorySlots.size()));
    const auto& slots = SaveManager::save.inventoryItems;
    for (int i = first; i < end; ++i) {
        const ItemScroll::InvSlot& slot = grid.inventorySlots[static_cast<std::size_t>(i)];
        // Read before the empty test, because an empty slot is still listed when it is
        // highlighted.
        const bool lit = Active(slot.highlight.Get());
        const int entry = grid.EntryIndex(i);
        // Emptiness is judged by what is displayed, not by the saved entry.
        if (!Active(slot.itemDisplay.Get())) {
            if (lit) s << "    slot " << i << ": (empty), highlighted\n";
            continue;
        }
        s << "    slot " << i << ": " << EntryName(entry);
        // The quantity appears only while its text is active on screen, but the number comes from
        // the save. The entry is range-checked again because EntryName's check covers only the
        // name.
        if (Active(slot.quantityText.Get()) && slots && entry >= 0 && entry < static_cast<int>(slots->size()))
            s << " x" << (*slots)[static_cast<std::size_t>(entry)].quantity;
        if (lit) s << ", highlighted";
        s << "\n";
    }
    if (grid.dragging)
        s << "    dragging " << EntryName(grid.EntryIndex(grid.draggedInvSlot)) << " at slot " << grid.draggedInvSlot << "\n";
}

} // namespace

std::string InventorySection() {
    std::ostringstream s;
    if (const ItemDisplay* page = engine::Object::FindObjectOfType<ItemDisplay>(true); page && page->IsVisible())
        Grid(s, "inventory page", page->itemScroll);
    if (const ItemsMenu* bag = engine::Object::FindObjectOfType<ItemsMenu>(true)) {
        const engine::Image* panel = bag->itemsMenu.Get();
        // The panel can still be active after itemsOpened has gone false, and that state is
        // printed as "closing". The grid follows only while the panel is active.
        if (bag->itemsOpened || Active(panel)) {
            s << "  bag menu: " << (bag->itemsOpened ? "open" : "closing") << ", progress "
              << static_cast<int>(bag->itemsMenuProgress * 100.f + 0.5f) << "%\n";
            if (Active(panel)) Grid(s, "bag grid", bag->itemScroll);
        }
    }
    return s.str();
}

} // namespace host
