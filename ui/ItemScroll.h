#pragma once
// The paged item grid of the inventory page and the bag menu: pages of 3 x 4 slots cloned from
// templates into a snapping scroll view, each slot showing one entry of the save's inventory.
// Slot i shows entry i + H, H being the entries whose catalogue item is hidden (they stand at the
// front of the list). A tap opens the item popup for the entry; a long press picks the item up,
// and while the finger stays down the grid itself drives the scroll view, shifts the entry over
// the slots it passes and turns pages while it hovers over the page arrows.
//
// A view filter (ItemSorting's tabs) can narrow the grid to the entries of one item type: slot i
// then shows the i-th matching entry. The filter lives here only; the stored list and the
// catalogue stay as they are. Pages are added, never removed; slots are made once and refreshed.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "ui/ButtonX.h"
#include "ui/SnappingScrollRect.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class Item;

struct ItemScroll {
    static constexpr engine::RecordInfo kRecord{"ItemScroll"};

    /// One slot of the grid, found by its children's names when its page is made.
    struct InvSlot {
        static constexpr engine::RecordInfo kRecord{"ItemScroll+InvSlot"};
        int invID = -1;                                  ///< slot index once set up
        engine::Ref<engine::Image> background;           ///< child "Background"
        engine::Ref<engine::Image> highlight;            ///< child "Background/Highlight"
        engine::Ref<ButtonX> itemDisplay;                ///< child "Item"
        engine::Ref<engine::GameObject> quantityDisplay; ///< child "QuantityBox"
        engine::Ref<engine::Text> quantityText;          ///< the slot's first text label

        template <class V> void Reflect(V& v) {
            v.Field("invID", invID);
            v.Field("background", background);
            v.Field("highlight", highlight);
            v.Field("itemDisplay", itemDisplay);
            v.Field("quantityDisplay", quantityDisplay);
            v.Field("quantityText", quantityText);
        }
    };

    /// Which entries the grid shows.
    enum class View {
        All,      ///< every entry from H on, holes included
        Exactly,  ///< entries whose item type is exactly the view type
        Contains, ///< entries whose item type holds every bit of the view type
    };

    static constexpr int kRows = 3;
    static constexpr int kColumns = 4;
    static constexpr int kSlotsPerPage = kRows * kColumns;
    static constexpr float kLongPress = 0.5f;       ///< seconds (the slot buttons' own threshold)
    static constexpr float kPageHover = 0.5f;       ///< seconds over an arrow before the page turns
    static constexpr float kPageHoverAfter = -0.2f; ///< the hover timer after a turn

    engine::Template inventorySlotTemplate;
    engine::Template inventoryPageTemplate;
    engine::Ref<SnappingScrollRect> inventoryTransform; ///< pages are added to its content
    std::vector<InvSlot> inventorySlots;                ///< every slot of every page, row by row
    engine::Ref<engine::Button> buttonLeft;             ///< scene reference; nothing reads it
    engine::Ref<engine::Button> buttonRight;            ///< scene reference; nothing reads it
    int currentPage = 0;                                ///< nothing reads it
    int totalPages = 0;                                 ///< pages made so far
    engine::Ref<engine::Image> draggable;               ///< the icon under the finger during a drag
    bool dragging = false;
    float dragTimer = 0.f;  ///< bounce time of the dragged icon
    int draggedInvSlot = 0; ///< the slot the dragged entry occupies now
    float pageTimer = 0.f;  ///< seconds hovered over a page arrow
    bool fullPage = false;  ///< pages are as wide as the UI canvas

    template <class V> void Reflect(V& v) {
        v.Field("inventorySlotTemplate", inventorySlotTemplate);
        v.Field("inventoryPageTemplate", inventoryPageTemplate);
        v.Field("inventoryTransform", inventoryTransform);
        v.Field("inventorySlots", inventorySlots);
        v.Field("buttonLeft", buttonLeft);
        v.Field("buttonRight", buttonRight);
        v.Field("currentPage", currentPage);
        v.Field("totalPages", totalPages);
        v.Field("draggable", draggable);
        v.Field("dragging", dragging);
        v.Field("dragTimer", dragTimer);
        v.Field("draggedInvSlot", draggedInvSlot);
        v.Field("pageTimer", pageTimer);
        v.Field("fullPage", fullPage);
    }

    /// The component holding the grid: listeners run only while it lives, messages name it.
    void SetOwner(engine::Behaviour& owner);

    // ---- refresh ----
    /// Adds pages for the entries shown (one page when there are none), then SetupSlots.
    void Check();
    /// Every slot from the save: icon, quantity (shown above 1), or hidden for no entry.
    void SetupSlots();
    /// The slots the shown entries need: entries that are holes or whose item is not hidden
    /// (the filtered entries under a filter); 0 without an inventory list. Logged.
    int ItemSlotsRequired() const;
    /// H: entries whose catalogue item is hidden.
    int HiddenItems() const;
    /// One more page of 3 x 4 slots; false (logged) when the templates make none.
    bool AddPage();
    /// Adds pages while the slots are fewer than ItemSlotsRequired().
    void PageCheck();

    // ---- taps and drags ----
    /// The item popup's default view for the entry slot `inventory` shows; ignored while dragging.
    void OpenPopup(int inventory);
    /// Picks up the item of slot `inventory`.
    void Drag(int inventory);
    /// The per-tick drag step; nothing unless dragging.
    void ItemUpdate();

    // ---- the view ----
    void SetView(View view, int type);
    View view() const { return view_; }
    int viewType() const { return viewType_; }
    /// The inventory index slot `slot` shows; -1 when it shows none (a filtered view's end).
    int EntryIndex(int slot) const;
    /// The page the scroll view stands on (0 without one).
    int PageShown() const;

  private:
    /// An entry name as the catalogue resolves it: its item (null for a hole or an unknown name) and icon.
    struct Resolved {
        const Item* item = nullptr;
        std::string icon;
    };

    const Resolved& Resolve(const std::string& name) const;
    /// Drops the resolved names when the catalogue is another one than they were resolved in.
    void KeepResolvedFor(const void* catalogue);
    bool Shows(int entry) const;
    void HideSlot(InvSlot& slot) const;
    void BindSlot(int index);
    void HideHighlights();
    void EndDrag();
    std::string Who() const;

    engine::Ref<engine::Behaviour> owner_;
    View view_ = View::All;
    int viewType_ = 0;
    bool shifted_ = false;                           ///< this drag moved its entry
    mutable std::unordered_set<std::string> warned_; ///< names found outside the catalogue, warned once
    // A lookup by name walks the whole catalogue and a missing picture is looked for on disk each
    // time, so names are resolved once per rebuild (Check) and reused by the refreshes of a drag.
    mutable std::unordered_map<std::string, Resolved> resolved_;
    const void* resolvedIn_ = nullptr; ///< the catalogue resolved_ was filled from
};
