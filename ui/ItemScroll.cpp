/*
 * Maps the save's inventory list onto a paged grid of slots. Check empties the name cache, adds
 * pages until the slots suffice and has SetupSlots fill them. A slot's index is not a list index:
 * EntryIndex translates between them for the current view. A tap goes to OpenPopup, a long press
 * to Drag; from then on ItemUpdate must run each tick to carry the icon, turn pages and shift
 * entries in the save, until it sees the button up and calls EndDrag.
 */
#include "ui/ItemScroll.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/Item.h"
#include "core/NibuItemData.h"
#include "core/SaveManager.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/UIEvents.h"
#include "ui/ButtonX.h"
#include "ui/ShopPopup.h"
#include "ui/SnappingScrollRect.h"
#include "ui/UIController.h"

#include <string>

namespace {

using Slot = GameManager::InventoryItem;

// Null when the save holds no list, which callers treat as an inventory without entries.
const engine::List<Slot>* Inventory() {
    return SaveManager::save.inventoryItems ? &*SaveManager::save.inventoryItems : nullptr;
}

// The activeSelf test skips changes that would do nothing, as refreshes go over all slots again
// and again.
void Show(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

engine::GameObject* ObjectOf(const engine::Component* c) {
    return c ? &c->gameObject() : nullptr;
}

engine::RectTransform* RectOf(const engine::Component* c) {
    return c ? dynamic_cast<engine::RectTransform*>(&c->gameObject().transform()) : nullptr;
}

// Gives a null reference when the child or its component is missing, leaving it to the caller to
// complain.
template <class T> engine::Ref<T> ChildComponent(engine::GameObject& root, std::string_view path) {
    engine::Transform* child = root.transform().Find(path);
    return engine::Ref<T>(child ? child->gameObject().GetComponent<T>() : nullptr);
}

/// Moves a widget's centre toward a screen point by a lerp factor, through its anchored position.
void MoveToward(engine::RectTransform& widget, engine::Vector2 screenTarget, float t) {
    const engine::Rect screen = widget.ScreenRect();
    const engine::Vector2 current = screen.center();
    const engine::Vector2 next = engine::Vector2::Lerp(current, screenTarget, t);
    // Screen pixels per unit of the parent's rectangle (the canvas scale along the chain).
    float perUnit = 1.f;
    // A parent 400 units wide drawn over 800 pixels gives 2 pixels per unit, so a step of 100
    // pixels adds 50 units. A parent without width leaves the factor at 1 and avoids a division by
    // zero.
    if (const auto* parent = dynamic_cast<const engine::RectTransform*>(widget.parent())) {
        const float units = parent->rect().width;
        if (units > 0.f && parent->ScreenRect().width > 0.f) perUnit = parent->ScreenRect().width / units;
    }
    // Adding the difference instead of setting a position makes the result independent of the
    // widget's anchors and pivot.
    widget.anchoredPosition = widget.anchoredPosition + (next - current) * (1.f / perUnit);
}

engine::Vector2 Pointer() {
    const engine::Vector3 mouse = engine::Input::mousePosition();
    return {mouse.x, mouse.y};
}

} // namespace

// Must come before the first page is made: BindSlot copies this reference into the listeners, and
// they do nothing without an owner.
void ItemScroll::SetOwner(engine::Behaviour& owner) {
    owner_ = engine::Ref<engine::Behaviour>(&owner);
}

std::string ItemScroll::Who() const {
    const engine::Behaviour* owner = owner_.Get();
    return owner ? "'" + owner->gameObject().Path() + "'" : std::string("(no owner)");
}

// ---- the view ----

const ItemScroll::Resolved& ItemScroll::Resolve(const std::string& name) const {
    // Callers get a reference to this or to a cache entry, so they must not keep one across a
    // clearing of resolved_.
    static const Resolved kNone;
    if (name.empty()) return kNone; // a hole
    auto found = resolved_.find(name);
    if (found == resolved_.end()) {
        // A name the catalogue does not know is cached too, with a null item, so it is looked up
        // only once per rebuild.
        Resolved r;
        r.item = NibuItemData::FindItem(name);
        if (r.item) r.icon = r.item->icon().path;
        found = resolved_.emplace(name, std::move(r)).first;
    }
    return found->second;
}

// The cached item pointers come from one catalogue; when another instance takes its place they
// have to go.
void ItemScroll::KeepResolvedFor(const void* catalogue) {
    if (catalogue == resolvedIn_) return;
    resolved_.clear();
    resolvedIn_ = catalogue;
}

int ItemScroll::HiddenItems() const {
    const engine::List<Slot>* slots = Inventory();
    if (!slots) return 0;
    int hidden = 0;
    for (const Slot& slot : *slots) {
        const Item* item = Resolve(slot.name).item;
        if (item && item->hidden) ++hidden;
    }
    return hidden;
}

// Only stores the choice. The slots keep their old content until SetupSlots runs, and a wider view
// may need Check for more pages.
void ItemScroll::SetView(View view, int type) {
    view_ = view;
    viewType_ = view == View::All ? 0 : type;
}

// For filtered views only. The list must exist and the entry lie within it, since neither is
// tested here; the calling loops see to both.
bool ItemScroll::Shows(int entry) const {
    const Item* item = Resolve((*Inventory())[static_cast<std::size_t>(entry)].name).item;
    if (!item || item->hidden) return false;
    const int type = static_cast<int>(item->_type);
    // Exactly compares the item's own type, while the other filter leaves the decision to HasType.
    return view_ == View::Exactly ? type == viewType_ : item->HasType(viewType_);
}

int ItemScroll::EntryIndex(int slot) const {
    if (slot < 0) return -1;
    // The full view counts on hidden entries standing at the front of the list: with 3 of them,
    // slot 0 is entry 3. The result may lie past the list's end, so Drag checks it against the
    // size.
    if (view_ == View::All) return slot + HiddenItems();
    const engine::List<Slot>* slots = Inventory();
    if (!slots) return -1;
    int seen = 0;
    for (int e = 0; e < static_cast<int>(slots->size()); ++e) {
        // The counter moves only on entries the filter accepts: if those are 1 and 4, slot 1 gives
        // 4 and slot 2 ends in -1.
        if (Shows(e) && seen++ == slot) return e;
    }
    return -1;
}

int ItemScroll::ItemSlotsRequired() const {
    const engine::List<Slot>* slots = Inventory();
    int required = 0;
    if (slots) {
        for (int e = 0; e < static_cast<int>(slots->size()); ++e) {
            const Slot& slot = (*slots)[static_cast<std::size_t>(e)];
            if (view_ != View::All) {
                if (Shows(e)) ++required;
                continue;
            }
            const Item* item = Resolve(slot.name).item;
            // Holes and unknown names take a slot as well, which keeps slots and list entries a
            // fixed distance apart. A list of 14 entries with 2 hidden needs 12 slots.
            if (slot.name.empty() || !item || !item->hidden) ++required;
        }
    }
    engine::Log::Info("ItemSlotsRequired : " + std::to_string(required));
    return required;
}

int ItemScroll::PageShown() const {
    const SnappingScrollRect* view = inventoryTransform.Get();
    return view ? view->PageNumber() : 0;
}

// ---- refresh ----

void ItemScroll::Check() {
    // A rebuild follows a change of the inventory: names are resolved afresh.
    resolved_.clear();
    // Ties the emptied cache to the current catalogue, so SetupSlots does not clear it a second
    // time.
    KeepResolvedFor(NibuItemData::Instance());
    const int required = ItemSlotsRequired();
    // When nothing is required but slots exist, the loop adds none and SetupSlots just hides their
    // contents.
    if (required > 0 || !inventorySlots.empty()) {
        while (static_cast<int>(inventorySlots.size()) < required) {
            // Without the break a failing template would keep this loop running forever, as the
            // slot count would not grow.
            if (!AddPage()) break;
        }
    } else {
        AddPage(); // an empty inventory still shows one page
    }
    SetupSlots();
}

// Adds pages without filling them; new slots keep the template's look until SetupSlots runs.
void ItemScroll::PageCheck() {
    const int required = ItemSlotsRequired();
    while (static_cast<int>(inventorySlots.size()) < required) {
        if (!AddPage()) return;
    }
}

// Makes one page and appends its slots to inventorySlots, so a slot's index is its order of
// creation across all pages. False tells the callers' loops to stop.
bool ItemScroll::AddPage() {
    SnappingScrollRect* view = inventoryTransform.Get();
    engine::RectTransform* content = view ? view->content.Get() : nullptr;
    if (!content || inventoryPageTemplate.empty() || inventorySlotTemplate.empty()) {
        engine::Log::Error("ItemScroll of " + Who() +
                           ": no page made; it needs inventoryTransform with a content, "
                           "inventoryPageTemplate and inventorySlotTemplate");
        return false;
    }
    const engine::Ref<engine::GameObject> page =
        engine::Instantiate(inventoryPageTemplate, engine::Ref<engine::GameObject>(&content->gameObject()));
    auto* pageRect = page ? dynamic_cast<engine::RectTransform*>(&page->transform()) : nullptr;
    if (!pageRect) {
        // A template that is no UI object is removed again, and totalPages has not been raised
        // yet, so a failed try leaves no gap between pages.
        if (page) engine::Object::Destroy(page);
        engine::Log::Error("ItemScroll of " + Who() + ": the page template '" + inventoryPageTemplate.path +
                           "' made no UI object");
        return false;
    }
    ++totalPages;
    page->SetName("Page" + std::to_string(totalPages - 1));
    if (fullPage) {
        // Has to precede the layout below, which takes the page's width from sizeDelta.
        if (const UIController* ui = UIController::instance) pageRect->sizeDelta.x = ui->GetUIWidth();
    }
    // Pages stand side by side from the content's left edge; the content is as wide as all of them.
    const float width = pageRect->sizeDelta.x;
    // With both anchors on one point, sizeDelta is the real size, and with the pivot on the left
    // edge the position is the distance from the content's left edge.
    pageRect->anchorMin = pageRect->anchorMax = pageRect->pivot = {0.f, 0.5f};
    // For pages 800 wide, the third one stands at 1600 and the content becomes 2400 wide.
    pageRect->anchoredPosition = {width * static_cast<float>(totalPages - 1), 0.f};
    content->anchorMin = content->anchorMax = content->pivot = {0.f, 0.5f};
    content->sizeDelta.x = width * static_cast<float>(totalPages);

    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const engine::Ref<engine::GameObject> made = engine::Instantiate(inventorySlotTemplate, page);
            if (!made) {
                engine::Log::Error("ItemScroll of " + Who() + ": the slot template '" + inventorySlotTemplate.path +
                                   "' made nothing; the page has fewer than 12 slots");
                return false;
            }
            const int index = static_cast<int>(inventorySlots.size());
            made->SetName("Slot" + std::to_string(index));
            if (auto* rect = dynamic_cast<engine::RectTransform*>(&made->transform())) {
                // Cells of a 4 x 3 grid over the page, filled row by row from the top left.
                const engine::Vector2 at{(static_cast<float>(column) + 0.5f) / kColumns,
                                         1.f - (static_cast<float>(row) + 0.5f) / kRows};
                // Slot 0 of a page lands at about (0.13, 0.83) and slot 11 at (0.88, 0.17), as
                // fractions of the page, so the grid follows any page size.
                rect->anchorMin = rect->anchorMax = at;
                rect->anchoredPosition = {};
            }
            InvSlot slot;
            slot.background = ChildComponent<engine::Image>(*made, "Background");
            slot.highlight = ChildComponent<engine::Image>(*made, "Background/Highlight");
            slot.itemDisplay = ChildComponent<ButtonX>(*made, "Item");
            // The quantity box is optional, unlike the background and the item button, whose
            // absence is logged below.
            if (engine::Transform* box = made->transform().Find("QuantityBox"))
                slot.quantityDisplay = engine::Ref<engine::GameObject>(&box->gameObject());
            slot.quantityText = engine::Ref<engine::Text>(made->GetComponentInChildren<engine::Text>(true));
            if (!slot.background || !slot.itemDisplay)
                engine::Log::Error("ItemScroll of " + Who() + ": the slot template '" + inventorySlotTemplate.path +
                                   "' has no child \"Background\" (Image) or \"Item\" (ButtonX)");
            inventorySlots.push_back(std::move(slot));
            // Comes after the push, because BindSlot finds the button through inventorySlots.
            BindSlot(index);
        }
    }
    return true;
}

// A slot's buttons always call back with the slot's own index, so they are bound once, when the
// slot is made; refreshing swaps only sprites and texts.
void ItemScroll::BindSlot(int index) {
    ButtonX* button = inventorySlots[static_cast<std::size_t>(index)].itemDisplay.Get();
    if (!button) return;
    // Clearing first keeps a repeated binding from opening the popup twice for one tap.
    button->onClick.RemoveAllListeners();
    button->onLongPress.RemoveAllListeners();
    const engine::Ref<engine::Behaviour> owner = owner_;
    // The listeners hold a plain pointer, so this object must keep its address after binding. The
    // owner reference is what stops them once the owning component is gone.
    ItemScroll* self = this;
    button->onClick.AddListener([owner, self, index] {
        if (owner.Get()) self->OpenPopup(index);
    });
    button->onLongPress.AddListener([owner, self, index] {
        if (owner.Get()) self->Drag(index);
    });
}

// Hides the contents only; the background stays, so an empty slot can still be hovered as a drop
// place.
void ItemScroll::HideSlot(InvSlot& slot) const {
    Show(ObjectOf(slot.itemDisplay.Get()), false);
    Show(slot.quantityDisplay.Get(), false);
}

void ItemScroll::SetupSlots() {
    KeepResolvedFor(NibuItemData::Instance());
    const engine::List<Slot>* slots = Inventory();
    const int count = slots ? static_cast<int>(slots->size()) : 0;
    const int hidden = HiddenItems();
    // The filtered view walks the list once, in step with the slots.
    int next = 0;
    for (int i = 0; i < static_cast<int>(inventorySlots.size()); ++i) {
        InvSlot& slot = inventorySlots[static_cast<std::size_t>(i)];
        slot.invID = i;
        int e = -1;
        if (view_ == View::All) {
            e = i + hidden;
        } else {
            while (next < count && !Shows(next))
                ++next;
            // Handing out the entry also steps past it, or the next slot would show the same one.
            // If entries 1 and 4 pass the filter, slots 0 and 1 get them and slot 2 gets -1.
            e = next < count ? next++ : -1;
        }
        // With no list the count is 0, so the range test ends the condition before the list is
        // read.
        if (e < 0 || e >= count || (*slots)[static_cast<std::size_t>(e)].name.empty()) {
            HideSlot(slot);
            continue;
        }
        const Slot& entry = (*slots)[static_cast<std::size_t>(e)];
        const Resolved& resolved = Resolve(entry.name);
        // warned_ remembers the names already reported, as a drag refreshes the grid many times.
        if (!resolved.item) {
            // An old or imported save may name an item the catalogue no longer has.
            if (warned_.insert(entry.name).second)
                engine::Log::Warning("ItemScroll of " + Who() + ": inventory entry " + std::to_string(e) + " holds \"" +
                                     entry.name + "\", which is no catalogue item; its slot stays empty");
            HideSlot(slot);
            continue;
        }
        if (ButtonX* button = slot.itemDisplay.Get()) {
            Show(&button->gameObject(), true);
            if (auto* icon = button->gameObject().GetComponent<engine::Image>()) {
                if (icon->sprite != resolved.icon) icon->sprite = resolved.icon;
            }
            // Binds again only when the button has lost its listeners.
            if (button->onClick.listenerCount() == 0) BindSlot(i);
        }
        // A single item shows no number; the old text may stay, since its box is hidden.
        const bool several = entry.quantity > 1;
        Show(slot.quantityDisplay.Get(), several);
        if (engine::Text* text = slot.quantityText.Get(); text && several) {
            std::string quantity = std::to_string(entry.quantity);
            if (text->text != quantity) text->text = std::move(quantity);
        }
    }
}

// ---- taps and drags ----

void ItemScroll::OpenPopup(int inventory) {
    // A drag's release still clicks the button it began on; the drag ends after that click.
    if (dragging) return;
    // Translated at the tap and not at binding, because the entry behind a slot changes with the
    // view and with every drag.
    const int entry = EntryIndex(inventory);
    const UIController* ui = UIController::instance;
    ShopPopup* popup = ui ? ui->itemPopup.Get() : nullptr;
    if (!popup) {
        engine::Log::Error("ItemScroll of " + Who() + ": no item popup (UIController.itemPopup) to open slot " +
                           std::to_string(inventory));
        return;
    }
    popup->StartDefault(entry);
}

// Starts carrying the item of a long-pressed slot. All tests come before the first change, so an
// empty or out-of-range slot leaves the grid as it was.
void ItemScroll::Drag(int inventory) {
    if (inventory < 0 || inventory >= static_cast<int>(inventorySlots.size())) return;
    const int entry = EntryIndex(inventory);
    const engine::List<Slot>* slots = Inventory();
    if (!slots || entry < 0 || entry >= static_cast<int>(slots->size())) return;
    const Resolved& resolved = Resolve((*slots)[static_cast<std::size_t>(entry)].name);
    if (!resolved.item) return; // an empty slot has nothing to pick up

    HideSlot(inventorySlots[static_cast<std::size_t>(inventory)]);
    draggedInvSlot = inventory;
    dragging = true;
    shifted_ = false;
    if (engine::Image* icon = draggable.Get()) {
        icon->sprite = resolved.icon;
        Show(&icon->gameObject(), true);
        // A factor of 1 puts the icon under the pointer at once; the later steps only ease towards
        // their target.
        if (engine::RectTransform* rect = RectOf(icon)) MoveToward(*rect, Pointer(), 1.f);
    }
    if (SnappingScrollRect* view = inventoryTransform.Get()) {
        // The view is stopped and switched off so that its own scrolling does not compete with the
        // carried item; EndDrag switches it on again.
        view->SetVelocity({});
        engine::RectTransform::SyncLayout();
        view->SetEnabled(false);
    }
    dragTimer = 0.f;
    pageTimer = 0.f;
}

void ItemScroll::HideHighlights() {
    for (InvSlot& slot : inventorySlots)
        Show(ObjectOf(slot.highlight.Get()), false);
}

void ItemScroll::EndDrag() {
    dragging = false;
    Show(ObjectOf(draggable.Get()), false);
    if (SnappingScrollRect* view = inventoryTransform.Get()) view->SetEnabled(true);
    HideHighlights();
    // Brings the carried item back into its slot, which was kept hidden during the drag.
    SetupSlots();
    // The new order is the player's: it is saved like any other change of the inventory.
    if (shifted_) {
        if (GameManager* gm = GameManager::instance) gm->DelaySave();
    }
    shifted_ = false;
}

void ItemScroll::ItemUpdate() {
    if (!dragging) return;
    const float dt = engine::Time::deltaTime();
    // Drag disabled the view, so its step is called from here while an item is carried.
    if (SnappingScrollRect* view = inventoryTransform.Get()) view->TryUpdate();

    if (!engine::Input::GetMouseButton(0)) {
        // Released this frame, or while the grid was not stepped (its page closed mid-drag).
        EndDrag();
        return;
    }

    // The bounce's input runs at four times real time and reaches 1 after a quarter of a second.
    dragTimer += 4.f * dt;
    const UIController* ui = UIController::instance;
    engine::RectTransform* icon = RectOf(draggable.Get());
    if (icon && ui) icon->SetLocalScale(ui->BounceScale(dragTimer, false));
    // Cleared on each tick and set again below, so a highlight lasts only while its slot is
    // hovered.
    HideHighlights();
    const engine::Vector2 pointer = Pointer();
    const std::vector<engine::UIRaycastHit> hovered = ui ? ui->GetHoveredUIItems() : engine::EventSystem::RaycastAll(pointer);
    // Over nothing, the icon stays where it is and the page timer keeps its value.
    if (hovered.empty() || !hovered.front().graphic) return;
    engine::GameObject& front = hovered.front().graphic->gameObject();
    const std::string& name = front.name();

    SnappingScrollRect* view = inventoryTransform.Get();
    if (name == "btnRight" || name == "btnLeft") {
        pageTimer += dt;
        if (pageTimer > kPageHover) {
            if (view) {
                if (name == "btnRight")
                    view->NextPage();
                else
                    view->PrevPage();
            }
            // Not set to zero: while the pointer rests on the button, each further page takes only
            // the time from kPageHoverAfter up to kPageHover.
            pageTimer = kPageHoverAfter;
        }
    } else {
        pageTimer = 0.f;
    }

    // The names merely sort out other widgets. All slots share them, so the loop below finds the
    // slot by comparing the objects themselves.
    if (name != "Background" && name != "Item") {
        if (icon) MoveToward(*icon, pointer, 15.f * dt);
        return;
    }
    for (int i = 0; i < static_cast<int>(inventorySlots.size()); ++i) {
        InvSlot& slot = inventorySlots[static_cast<std::size_t>(i)];
        if (ObjectOf(slot.background.Get()) != &front && ObjectOf(slot.itemDisplay.Get()) != &front) continue;
        if (icon) {
            if (const engine::Image* background = slot.background.Get())
                MoveToward(*icon, background->ScreenRect().center(), 15.f * dt);
        }
        Show(ObjectOf(slot.highlight.Get()), true);
        // Over its own slot the item has nowhere to go; without this test it would be shifted onto
        // itself and the grid refilled on every tick.
        if (i == draggedInvSlot) continue;
        // Both indices are taken before the shift, which changes the order they refer to.
        const int from = EntryIndex(draggedInvSlot);
        const int to = EntryIndex(i);
        if (from < 0 || to < 0) continue; // past a filtered view's end: no place in the list to go to
        SaveManager::ShiftInventoryItem(from, to);
        shifted_ = true;
        // The carried item now belongs to this slot. Dragging from slot 2 over slot 5 shifts once;
        // on the next tick both are 5 and the test above skips it.
        draggedInvSlot = i;
        SetupSlots();
        // The refill has just drawn the carried item here, so it is hidden again while the icon
        // stands for it.
        HideSlot(slot);
    }
}
