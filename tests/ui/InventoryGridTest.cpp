// The inventory grid on the sample templates and catalogue: pages for 0, 12 and 13 shown entries
// with hidden entries in front and holes, the long-press drag over other slots with no popup
// after the release, an entry the catalogue does not know, and the type tabs, which change only
// what the grids show.

#include "core/GameManagerSave.h"
#include "core/Item.h"
#include "core/NibuItemData.h"
#include "core/SaveManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "support/BagGrid.h"
#include "support/GameFixture.h"
#include "ui/ItemScroll.h"
#include "ui/ItemSorting.h"
#include "ui/ItemsMenu.h"
#include "ui/SnappingScrollRect.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Slot = GameManager::InventoryItem;

// Sorts the catalogue's names into groups in SetUp, so the tests pick items by property and do not
// depend on particular names. Hold() and Held() write and read the saved list directly, while
// SlotShows() reads what the grid displays.
class InventoryGridTest : public gametest::GameFixture {
  protected:
    InventoryGridTest() : GameFixture({.content = gametest::Content::Sample}) {}

    void SetUp() override {
        engine::Device::SetScreenSize(1080, 1920);
        const NibuItemData* catalogue = NibuItemData::Instance();
        ASSERT_NE(catalogue, nullptr);
        for (const Item& item : catalogue->items) {
            // An empty name stands for a hole in the stored list, so a nameless item could not be
            // told from one.
            if (item.name.EN.empty() || item.name.EN == "No Item") continue;
            (item.hidden ? hidden_ : visible_).push_back(item.name.EN);
            if (item.hidden) continue;
            // visible_ takes food and other items alike. Only the first food name is kept, and the
            // rest of the food stays out of others_.
            if (item.HasType(static_cast<int>(Item::ItemType::FOOD))) {
                if (food_.empty()) food_ = item.name.EN;
            } else {
                others_.push_back(item.name.EN);
            }
        }
        // The paging test uses two hidden names and up to 13 visible ones. A failed ASSERT in
        // SetUp makes the test framework skip the test body, so no test indexes past these lists.
        ASSERT_GE(hidden_.size(), 2u);
        ASSERT_GE(visible_.size(), 14u);

        bag_ = &bagtest::BuildBagGrid();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Tick(1.f / 60.f);
    }

    // Replaces the whole stored list without telling the grid, so a test calls Check() before it
    // looks at the slots.
    static void Hold(std::vector<Slot> slots) { SaveManager::save.inventoryItems = engine::List<Slot>(std::move(slots)); }

    // Joins the names with commas and writes a hole as "_", for example "a,_,b". The list must
    // exist, so Hold() comes first.
    static std::string Held() {
        std::string out;
        for (const Slot& s : *SaveManager::save.inventoryItems)
            out += (out.empty() ? "" : ",") + (s.name.empty() ? std::string("_") : s.name);
        return out;
    }

    ItemScroll& Grid() { return bag_->itemScroll; }

    /// "-" for a slot that shows nothing, else its icon path and "xN" when its quantity box shows.
    std::string SlotShows(int i) {
        // at() throws for a slot that the grid has not made, which fails the test instead of
        // reading past the end.
        const ItemScroll::InvSlot& slot = Grid().inventorySlots.at(static_cast<std::size_t>(i));
        const ButtonX* button = slot.itemDisplay.Get();
        if (!button || !button->gameObject().activeSelf()) return "-";
        std::string shown = button->gameObject().GetComponent<engine::Image>()->sprite;
        if (slot.quantityDisplay && slot.quantityDisplay->activeSelf()) shown += " x" + slot.quantityText->text;
        return shown;
    }

    // The name must be one from the catalogue, since the result of the search is used unchecked.
    static std::string Icon(const std::string& name) { return NibuItemData::FindItem(name)->icon().path; }

    // The component must sit on an object with a RectTransform, because the cast by reference
    // throws for a plain transform.
    static engine::Vector2 Centre(const engine::Component* c) {
        return dynamic_cast<engine::RectTransform&>(c->gameObject().transform()).ScreenRect().center();
    }

    ItemsMenu* bag_ = nullptr;
    std::vector<std::string> hidden_, visible_, others_; ///< others_: visible, not food
    std::string food_;
};

TEST_F(InventoryGridTest, PagesFollowTheShownEntriesAndNeverShrink) {
    struct Case {
        int visible;
        int holes;
        int pages;
    };
    // A page has 12 slots, and holes take up slots while hidden entries do not. So 11 visible and
    // 2 holes need 13 slots and two pages, whereas 12 visible stay on one page although the list
    // holds 14 entries. An empty view still gets one page.
    const Case cases[] = {{0, 0, 1}, {12, 0, 1}, {13, 0, 2}, {10, 2, 1}, {11, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.visible) + " visible, " + std::to_string(c.holes) + " holes");
        Grid().inventorySlots.clear(); // a grid made anew for each row: pages never go away otherwise
        Grid().totalPages = 0;
        // Two hidden entries at the front, then the visible ones with holes after the first.
        std::vector<Slot> slots{{hidden_[0], 1}, {hidden_[1], 1}};
        for (int i = 0; i < c.visible; ++i) {
            // Only the first visible item has a quantity above one, so the checks below see a slot
            // with the quantity box and one without it.
            slots.push_back({visible_[static_cast<std::size_t>(i)], i == 0 ? 3 : 1});
            // For two holes the list runs hidden, hidden, first item, hole, hole, second item,
            // which puts the second item in slot 3.
            if (i == 0)
                for (int h = 0; h < c.holes; ++h)
                    slots.push_back({"", 0});
        }
        Hold(slots);
        engine::LogCapture log;
        Grid().Check();
        EXPECT_EQ(Grid().totalPages, c.pages);
        EXPECT_EQ(Grid().inventorySlots.size(), static_cast<std::size_t>(12 * c.pages));
        EXPECT_TRUE(log.Contains("ItemSlotsRequired : " + std::to_string(c.visible + c.holes)));
        EXPECT_EQ(Grid().HiddenItems(), 2);
        if (c.visible > 0) {
            // EntryIndex turns a slot number into an index in the stored list, and the two hidden
            // entries shift it by two.
            EXPECT_EQ(Grid().EntryIndex(0), 2) << "the first slot shows the third entry";
            EXPECT_EQ(SlotShows(0), Icon(visible_[0]) + " x3");
            if (c.holes > 0) {
                EXPECT_EQ(SlotShows(1), "-") << "a hole shows nothing";
            }
            EXPECT_EQ(SlotShows(1 + c.holes), Icon(visible_[1])) << "a single item shows no quantity";
        }
        // Looks at the last slot of the first page. With 11 visible and 2 holes it shows visible
        // item 11 - 2 = 9, counted from zero, and with fewer than 12 shown entries it is empty.
        EXPECT_EQ(SlotShows(11), c.visible + c.holes >= 12 ? Icon(visible_[static_cast<std::size_t>(11 - c.holes)]) : "-");
    }

    // Emptied, the grid keeps its pages.
    Hold({});
    Grid().Check();
    // The last row of the table left two pages, so this 2 shows that emptying the list took none
    // away.
    EXPECT_EQ(Grid().totalPages, 2);
    EXPECT_EQ(SlotShows(0), "-");
}

TEST_F(InventoryGridTest, LongPressDragShiftsOverSlotsAndOpensNoPopupOnRelease) {
    std::vector<Slot> slots;
    for (int i = 0; i < 8; ++i)
        slots.push_back({visible_[static_cast<std::size_t>(i)], 1});
    Hold(slots);
    const std::string a = visible_[0];
    bag_->itemsOpened = true;
    Grid().Check();
    Frames(2);

    // One capture spans the drag and the later tap. The tap proves that the popup message does
    // reach this log, which gives its absence after the release a meaning.
    engine::LogCapture log;
    ASSERT_TRUE(engine::Input::QueuePress(Centre(Grid().inventorySlots[0].itemDisplay.Get())));
    Frames(40); // past the long press
    ASSERT_TRUE(Grid().dragging);
    EXPECT_EQ(SlotShows(0), "-") << "the picked-up item leaves its slot";

    ASSERT_TRUE(engine::Input::QueueMove(Centre(Grid().inventorySlots[5].background.Get())));
    Frames(3);
    // The stored list already changes while the press is held. No entry is hidden here, so slot
    // numbers and list indexes agree.
    EXPECT_EQ(SaveManager::save.inventoryItems->at(5).name, a) << Held();
    EXPECT_EQ(Grid().draggedInvSlot, 5);
    EXPECT_TRUE(Grid().inventorySlots[5].highlight->gameObject().activeSelf());

    ASSERT_TRUE(engine::Input::QueueMove(Centre(Grid().inventorySlots[2].background.Get())));
    Frames(3);
    EXPECT_EQ(SaveManager::save.inventoryItems->at(2).name, a) << Held();
    // Moving the item back and forth must neither lose nor double an entry.
    EXPECT_EQ(SaveManager::save.inventoryItems->size(), 8u);

    // Over no slot the item stays where it last moved.
    ASSERT_TRUE(engine::Input::QueueMove({20.f, 20.f}));
    Frames(2);
    ASSERT_TRUE(engine::Input::QueueRelease());
    Frames(3);
    EXPECT_FALSE(Grid().dragging);
    EXPECT_EQ(SaveManager::save.inventoryItems->at(2).name, a) << Held();
    EXPECT_EQ(SlotShows(2), Icon(a));
    EXPECT_FALSE(Grid().draggable->gameObject().activeSelf());
    EXPECT_FALSE(log.Contains("no item popup")) << "the release click of the long press opened the popup";

    // A plain tap afterwards does reach for the popup.
    engine::Input::QueueTap(Centre(Grid().inventorySlots[3].itemDisplay.Get()));
    Frames(3);
    EXPECT_TRUE(log.Contains("no item popup"));
}

// The stored entry keeps its name and count but has no catalogue item to draw. The grid is set up
// twice on purpose, as the warning must come once and not with every redraw.
TEST_F(InventoryGridTest, AnUnknownNameShowsAnEmptySlotWithOneWarning) {
    Hold({{"Long Gone Gizmo", 4}, {visible_[0], 1}});
    engine::LogCapture log;
    Grid().Check();
    Grid().SetupSlots();
    EXPECT_EQ(SlotShows(0), "-");
    EXPECT_EQ(SlotShows(1), Icon(visible_[0]));
    int warnings = 0;
    // Counts only warnings that start with the grid's own prefix and mention the name, so other
    // log lines do not disturb the number.
    for (const engine::LogEntry& e : log.Entries())
        if (e.level == engine::LogLevel::Warning && e.text.starts_with("ItemScroll") &&
            e.text.find("Long Gone Gizmo") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
    // The slot has a stored entry but displays nothing, and such a slot must not start a drag.
    Grid().Drag(0);
    EXPECT_FALSE(Grid().dragging) << "nothing to pick up";
}

TEST_F(InventoryGridTest, TabsFilterTheViewAndKeepTheStoredList) {
    ASSERT_FALSE(food_.empty());
    ASSERT_GE(others_.size(), 3u);
    // The list holds a hidden item, another item, food, a hole and another item, at indexes 0 to
    // 4, so each kind of entry meets the filter.
    Hold({{hidden_[0], 1}, {others_[0], 1}, {food_, 2}, {"", 0}, {others_[1], 1}});
    const std::string before = Held();
    engine::GameObject& tabs = engine::GameObject::Create("Tabs");
    ItemSorting* sorting = tabs.AddComponent<ItemSorting>();
    // One frame lets the new component start up before its inventory is read.
    Frames(1);
    ASSERT_EQ(sorting->currInventory().size(), 5u);

    const Item* food = NibuItemData::FindItem(food_);
    // Remembered before the first filter and compared after each one, because the catalogue is
    // shared and a filter must not write to it.
    const int foodType = static_cast<int>(food->_type);
    sorting->SortByFoodItems();
    EXPECT_EQ(Held(), before) << "a tab leaves the stored list whole";
    // The food tab skips indexes 0 and 1, so its first slot maps to entry 2. No other food is
    // stored, which leaves the next slot empty.
    EXPECT_EQ(Grid().EntryIndex(0), 2);
    EXPECT_EQ(SlotShows(0), Icon(food_) + " x2");
    EXPECT_EQ(SlotShows(1), "-");
    EXPECT_EQ(static_cast<int>(food->_type), foodType) << "the catalogue is never marked";

    // Items that arrive while the tab shows are kept, and "all" shows the live list.
    SaveManager::AddInventoryItem(others_[2]);
    sorting->ShowAllItems();
    EXPECT_EQ(Held(), hidden_[0] + "," + others_[0] + "," + food_ + "," + others_[2] + "," + others_[1])
        << "the new item fills the hole";
    EXPECT_NE(Held().find(others_[2]), std::string::npos);
    // Back on the full view the hidden entry is still skipped, so slot 0 shows index 1 and slot 1
    // shows index 2.
    EXPECT_EQ(SlotShows(0), Icon(others_[0]));
    EXPECT_EQ(SlotShows(1), Icon(food_) + " x2");

    engine::LogCapture log;
    // Asks for the food type by number and must give the same first slot as the food tab did.
    sorting->SortInventoryByType(static_cast<int>(Item::ItemType::FOOD));
    EXPECT_TRUE(log.Contains("Set flags for " + others_[0]) || NibuItemData::FindItem(others_[0])->HasType(foodType));
    EXPECT_EQ(SlotShows(0), Icon(food_) + " x2");
    EXPECT_EQ(static_cast<int>(food->_type), foodType);
}

} // namespace
