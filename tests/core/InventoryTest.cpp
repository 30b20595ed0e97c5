// The inventory grid and the item catalogue: slot matching by slug key for adds and removes (held
// slot, first hole, append, hidden items in front, unknown names), the drags, the per-type counts,
// the catalogue's older names, the capsule set and the diary test, on a small catalogue; and the
// sample catalogue of the content folder.

#include "core/InventorySlot.h"
#include "core/Item.h"
#include "core/NibuGachaItemData.h"
#include "core/NibuItemData.h"
#include "core/SaveManager.h"
#include "core/TamrinTools.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "support/GameFixture.h"
#include "ui/ItemsMenu.h"

#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using Slot = GameManager::InventoryItem;
using Slots = std::vector<Slot>;

// Item numbers of the test catalogue.
constexpr int kCake = 1, kApple = 2, kRod = 5, kSuperFertilizer = 6, kAnchovy = 16;

// 17 items so that the older name "Small Fish" (item 16) has an item to point at; none of them
// has that name's slug key.
constexpr const char* kCatalogue = R"({"type": "NibuItemData", "fields": {"items": [
  {"name": {"EN": "No Item"}},
  {"name": {"EN": "Carrot Cake", "CNSimplified": "胡萝卜蛋糕"}, "_type": 16, "food": true},
  {"name": {"EN": "Apple"}, "_type": 16, "food": true},
  {"name": {"EN": "Old Boot"}, "_type": 8, "garbage": true},
  {"name": {"EN": "Moon Card"}, "_type": 34, "keyItem": true, "hidden": true},
  {"name": {"EN": "Fishing Rod"}, "_type": 2, "keyItem": true},
  {"name": {"EN": "Super Fertilizer"}, "_type": 4, "usableItem": true},
  {"name": {"EN": "Pebble"}}, {"name": {"EN": "Acorn"}}, {"name": {"EN": "Twig"}}, {"name": {"EN": "Leaf"}},
  {"name": {"EN": "Marble"}}, {"name": {"EN": "Button"}}, {"name": {"EN": "Candle"}}, {"name": {"EN": "Spoon"}},
  {"name": {"EN": "Carrot.Cake"}},
  {"name": {"EN": "Anchovy"}, "_type": 16, "food": true}
]}})";

// The default of 1 matches the "x1" that Show prints, which keeps the tables short.
Slot S(std::string name, int quantity = 1) {
    return Slot{std::move(name), quantity};
}
// An empty name with quantity 0 marks a free position in the grid. It still takes up an index, so
// the slots behind it keep their places.
const Slot kHole{"", 0};

// Turns the list into one line of text so that a failing case shows the whole grid at once. A
// missing list reads "absent" and an empty one "[]", since the code under test treats the optional
// itself as state. An apple followed by a hole reads "[Apple x1, _ x0]".
std::string Show(const std::optional<engine::List<Slot>>& slots) {
    if (!slots) return "absent";
    std::string out = "[";
    for (const Slot& s : *slots)
        out += (out.size() > 1 ? ", " : "") + (s.name.empty() ? std::string("_") : s.name) + " x" + std::to_string(s.quantity);
    return out + "]";
}

// Gives each test a small catalogue, a menu whose rebuilds can be counted, and helpers that set
// and read the held list. That list lives in the static SaveManager::save, so a test with several
// cases must set it again for each one.
class InventoryTest : public gametest::GameFixture {
  protected:
    InventoryTest() : GameFixture({.content = gametest::Content::Own}) {}

    void SetUp() override {
        // The file has to be in place before the catalogue is first asked for. If loading fails,
        // the assertion ends the set-up and the test body does not run.
        WriteContent("resources/Data/Items.json", kCatalogue);
        ASSERT_NE(NibuItemData::Instance(), nullptr);
        // A bag menu without pages: each rebuild of its grid logs the slots it needs.
        engine::GameObject::Create("ItemsMenu").AddComponent<ItemsMenu>();
    }

    // Replaces the whole list and makes the optional present, even for an empty set of slots. The
    // absent state needs a reset instead.
    static void Hold(Slots slots) { SaveManager::save.inventoryItems = engine::List<Slot>(std::move(slots)); }
    static std::string Held() { return Show(SaveManager::save.inventoryItems); }
    // Counts grid rebuilds by the line the menu logs for each one. The total runs from the start
    // of the fixture, so callers compare it before and after an action. Changing the wording of
    // that log line would make the count stay at 0.
    int Refreshes() const {
        int rebuilt = 0;
        for (const engine::LogEntry& entry : quiet_.Entries())
            if (entry.text.starts_with("ItemSlotsRequired : ")) ++rebuilt;
        return rebuilt;
    }

    engine::LogCapture quiet_; // names not in the catalogue are logged; the tests that care assert it
};

// The rules apply in order: a held slot with the same key grows, otherwise the first hole is
// filled, otherwise a slot is appended. A new hidden item goes to index 0 and leaves holes alone.
// The grid is rebuilt only when the number of slots changes. A held slot keeps its stored
// spelling, while a new one takes the catalogue's, so "fishing rod" becomes "Fishing Rod".
TEST_F(InventoryTest, AddsMatchBySlugKey) {
    struct Case {
        const char* what;
        std::optional<Slots> before;
        const char* added;
        std::string after;
        bool refreshed;
    };
    // "Unicorn" appears twice for a reason: an uncatalogued name already held still grows from 2
    // to 3, but the same name not held is refused and leaves the hole free.
    const Case cases[] = {
        {"held slot, other case", Slots{S("Carrot Cake")}, "carrot cake", "[Carrot Cake x2]", false},
        {"held slot, spaces and dots", Slots{S("Apple"), S("Fishing Rod", 3)}, "FISHING.ROD", "[Apple x1, Fishing Rod x4]",
         false},
        {"held under an unknown name", Slots{S("Unicorn", 2)}, "unicorn", "[Unicorn x3]", false},
        {"first hole", Slots{S("Apple"), kHole, kHole, S("Old Boot")}, "fishing rod",
         "[Apple x1, Fishing Rod x1, _ x0, Old Boot x1]", false},
        {"append", Slots{S("Apple"), S("Old Boot")}, "Fishing Rod", "[Apple x1, Old Boot x1, Fishing Rod x1]", true},
        {"hidden in front", Slots{S("Apple"), S("Old Boot")}, "moon card", "[Moon Card x1, Apple x1, Old Boot x1]", true},
        {"hidden skips holes", Slots{S("Apple"), kHole}, "Moon Card", "[Moon Card x1, Apple x1, _ x0]", true},
        {"absent list", std::nullopt, "Apple", "[Apple x1]", true},
        {"unknown name", Slots{S("Apple"), kHole}, "Unicorn", "[Apple x1, _ x0]", false},
        {"empty name fills no hole", Slots{kHole}, "", "[_ x0]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the last case left, so that a case without a starting list really begins
        // with none.
        SaveManager::save.inventoryItems.reset();
        if (c.before) Hold(*c.before);
        // Taken after the list is set, so that only the add itself can raise the count.
        const int refreshes = Refreshes();
        // The explicit string_view selects the overload that takes a name; others take a number or
        // an item.
        SaveManager::AddInventoryItem(std::string_view(c.added));
        EXPECT_EQ(Held(), c.after);
        EXPECT_EQ(Refreshes() - refreshes, c.refreshed ? 1 : 0);
    }
}

TEST_F(InventoryTest, UnknownNameIsLoggedAndAddsNothing) {
    engine::LogCapture log;
    Hold({S("Apple")});
    SaveManager::AddInventoryItem(std::string_view("Unicorn"));
    EXPECT_EQ(Held(), "[Apple x1]");
    EXPECT_TRUE(log.Contains("Unicorn"));
}

TEST_F(InventoryTest, StoredCountsAtTheLimitsStayInRange) {
    // A save file can hold any count: adding stops at the largest, removing never wraps.
    Hold({S("Apple", std::numeric_limits<int>::max())});
    // One more would overflow a signed int, so the count stays at the maximum.
    SaveManager::AddInventoryItem(std::string_view("Apple"));
    EXPECT_EQ(SaveManager::save.inventoryItems->at(0).quantity, std::numeric_limits<int>::max());
    // Subtracting the smallest int would amount to adding 2^31, which does not fit either. The
    // slot must keep its count.
    SaveManager::RemoveInventoryItem(std::string_view("Apple"), std::numeric_limits<int>::min());
    EXPECT_EQ(SaveManager::save.inventoryItems->at(0).quantity, std::numeric_limits<int>::max());
    // The full count is removed in one step, which brings the slot to exactly 0 and deletes it.
    SaveManager::RemoveInventoryItem(std::string_view("Apple"), std::numeric_limits<int>::max());
    EXPECT_EQ(Held(), "[]");
}

// The number and the item itself lead to the same slot, so two adds give one slot of 2 rather than
// two slots.
TEST_F(InventoryTest, AddsByItemAndNumber) {
    SaveManager::AddInventoryItem(kRod);
    SaveManager::AddInventoryItem(*NibuItemData::GetItem(kRod));
    EXPECT_EQ(Held(), "[Fishing Rod x2]");

    engine::LogCapture log;
    // The test catalogue ends at number 16, so 99 must be refused with an error and leave the list
    // alone.
    SaveManager::AddInventoryItem(99);
    EXPECT_EQ(Held(), "[Fishing Rod x2]");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "item number 99"));
}

// An emptied slot is deleted rather than turned into a hole, so later slots move up by one.
// Removing more than is held stops at nothing: 3 apples less 5 leaves no slot. Only the first
// matching slot is touched, even when a second one holds more. Unlike an add, each removal that
// finds a slot rebuilds the grid, also when just the count changes.
TEST_F(InventoryTest, RemovalsMatchBySlugKeyAndDeleteEmptiedSlots) {
    struct Case {
        const char* what;
        Slots before;
        const char* name;
        int count;
        std::string after;
        bool refreshed;
    };
    // The two odd quantities mark the edges: a slot at 0 is deleted even when 0 is asked for,
    // while a slot at -1 is kept as it is.
    const Case cases[] = {
        {"more than held", {S("Apple", 3)}, "Apple", 5, "[]", true},
        {"the slots after move up",
         {S("Apple"), S("Old Boot", 2), S("Carrot Cake")},
         "old boot",
         2,
         "[Apple x1, Carrot Cake x1]",
         true},
        {"part of a slot", {S("Apple", 3), kHole}, "APPLE", 1, "[Apple x2, _ x0]", true},
        {"nothing of a slot at 0", {S("Apple", 0)}, "Apple", 0, "[]", true},
        {"negative quantity untouched", {S("Apple", -1)}, "Apple", 1, "[Apple x-1]", true},
        {"first matching slot", {S("Apple", 2), S("apple", 5)}, "Apple", 2, "[apple x5]", true},
        {"not held", {S("Apple")}, "Carrot Cake", 1, "[Apple x1]", false},
        {"holes match nothing", {kHole, S("Apple")}, "", 1, "[_ x0, Apple x1]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hold(c.before);
        const int refreshes = Refreshes();
        SaveManager::RemoveInventoryItem(std::string_view(c.name), c.count);
        EXPECT_EQ(Held(), c.after);
        EXPECT_EQ(Refreshes() - refreshes, c.refreshed ? 1 : 0);
    }

    Hold({S("Apple"), S("Fishing Rod", 99)});
    // The overload by number follows the same rule: 99 less 99999 deletes the slot instead of
    // going negative.
    SaveManager::RemoveInventoryItem(kRod, 99999);
    EXPECT_EQ(Held(), "[Apple x1]");
}

// A shift onto an occupied slot takes the item out and inserts it at the target, so those between
// slide over and no hole is left. A shift onto a hole or past the end leaves a hole at the source.
// A swap exchanges the two positions and moves nothing else. Both pad with holes when the target
// lies past the end: index 5 in a list of 3 makes it 6 long.
TEST_F(InventoryTest, Drags) {
    struct Case {
        const char* what;
        bool swap; // MoveInventoryItem instead of ShiftInventoryItem
        Slots before;
        int from, to;
        std::string after;
    };
    const Slots abc{S("Apple"), S("Old Boot"), S("Carrot Cake")};
    const Case cases[] = {
        {"past the end", false, abc, 0, 5, "[_ x0, Old Boot x1, Carrot Cake x1, _ x0, _ x0, Apple x1]"},
        {"onto an occupied slot", false, abc, 0, 2, "[Old Boot x1, Carrot Cake x1, Apple x1]"},
        {"backwards onto an occupied slot", false, abc, 2, 0, "[Carrot Cake x1, Apple x1, Old Boot x1]"},
        {"onto a hole", false, {S("Apple", 4), kHole, S("Old Boot")}, 0, 1, "[_ x0, Apple x4, Old Boot x1]"},
        {"just past the end", false, abc, 1, 3, "[Apple x1, _ x0, Carrot Cake x1, Old Boot x1]"},
        {"swap", true, {S("Apple", 4), S("Old Boot"), S("Carrot Cake", 2)}, 0, 2, "[Carrot Cake x2, Old Boot x1, Apple x4]"},
        {"swap with a hole", true, {S("Apple", 4), kHole}, 0, 1, "[_ x0, Apple x4]"},
        {"swap past the end", true, abc, 2, 4, "[Apple x1, Old Boot x1, _ x0, _ x0, Carrot Cake x1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hold(c.before);
        // Compared without a difference below, because a drag must not add a single rebuild.
        const int refreshes = Refreshes();
        if (c.swap)
            SaveManager::MoveInventoryItem(c.from, c.to);
        else
            SaveManager::ShiftInventoryItem(c.from, c.to);
        EXPECT_EQ(Held(), c.after);
        EXPECT_EQ(Refreshes(), refreshes) << "drags leave the grids to the drag";
    }

    engine::LogCapture log;
    Hold(abc);
    // Index 3 is one past the last slot. It is allowed as a target, as the table shows, but not as
    // a source, because there is nothing to pick up.
    SaveManager::ShiftInventoryItem(3, 0);
    // Padding can only extend the list at its end, so a negative target is refused. Each refusal
    // logs its own error, hence the two counted below.
    SaveManager::MoveInventoryItem(0, -1);
    EXPECT_EQ(Held(), "[Apple x1, Old Boot x1, Carrot Cake x1]");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(InventoryTest, HoldingByNumberAndName) {
    // Number 0 counts as held even when there is no list at all, so a requirement of "no item" is
    // met without a special case in the caller.
    EXPECT_TRUE(SaveManager::HasInventoryItem(0)) << "0 stands for no item";
    EXPECT_FALSE(SaveManager::HasInventoryItem(kApple));
    EXPECT_FALSE(SaveManager::HasInventoryItem(std::string_view("Apple")));
    EXPECT_FALSE(SaveManager::save.inventoryItems) << "asking makes no list";

    Hold({S("Super Fertilizer", 3)});
    EXPECT_FALSE(SaveManager::HasInventoryItem(kSuperFertilizer)) << "the exact name does not count by number";
    EXPECT_TRUE(SaveManager::HasInventoryItem(std::string_view("Super Fertilizer")));
    Hold({S("super fertilizer", 3)});
    EXPECT_TRUE(SaveManager::HasInventoryItem(kSuperFertilizer));

    // The hole in front and the unknown name at the end check that a lookup passes over slots that
    // have no catalogue item.
    Hold({kHole, S("carrot cake", 2), S("Unicorn")});
    EXPECT_TRUE(SaveManager::HasInventoryItem(kCake));
    EXPECT_TRUE(SaveManager::HasInventoryItem(*NibuItemData::GetItem(kCake)));
    EXPECT_TRUE(SaveManager::HasInventoryItem(std::string_view("Carrot.Cake")));
    EXPECT_FALSE(SaveManager::HasInventoryItem(kApple));
    // The answer is the quantity in the slot, not the number of slots. An item that is not held
    // gives 0.
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(kCake), 2);
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(*NibuItemData::GetItem(kApple)), 0);
}

// The type is a set of bits, and a slot counts when its item has all the bits asked for. 34 is 2 +
// 32, which the hidden card alone has, while 18 is 2 + 16, which no held item has. Asking for 0
// demands nothing, so all five catalogued slots count.
TEST_F(InventoryTest, CountsByType) {
    Hold({S("Moon Card"), S("Carrot Cake", 2), kHole, S("Apple", 3), S("Old Boot"), S("Unicorn", 4), S("Fishing Rod")});
    struct Case {
        int type;
        int expected;
    };
    const Case cases[] = {
        {0, 5},  // every catalogued slot; holes and unknown names are not
        {16, 2}, // food
        {8, 1},  // garbage
        {2, 2},  // key: the rod and the hidden card
        {32, 1}, // hidden
        {34, 1}, // key and hidden
        {18, 0}, // key and food
        {4, 0},  // usable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(SaveManager::ItemCount(c.type), c.expected);
    }
    // Adds up quantities, 2 cakes and 3 apples, whereas the count for type 16 above saw 2 slots.
    EXPECT_EQ(SaveManager::NumberFoodLeft(), 5);
    // Repeated because the pick is random; a single draw could land on food by luck.
    for (int i = 0; i < 20; ++i) {
        const Item* food = SaveManager::GetRandomFood();
        ASSERT_NE(food, nullptr);
        EXPECT_TRUE(food->food);
    }
    // Garbage, an unknown name and a hole offer nothing to pick, so callers have to expect null.
    Hold({S("Old Boot"), S("Unicorn"), kHole});
    EXPECT_EQ(SaveManager::GetRandomFood(), nullptr);
    EXPECT_EQ(SaveManager::NumberFoodLeft(), 0);
}

TEST_F(InventoryTest, SortingAndGarbageRemoval) {
    Hold({S("Apple"), S("Old Boot"), kHole, S("Moon Card"), S("Unicorn"), S("Carrot Cake", 2)});
    // Hidden items come first, then those of the requested type, then the others, with holes last.
    // Apple stays ahead of Carrot Cake, as it was before the sort.
    SaveManager::SortInventoryByType(16);
    EXPECT_EQ(Held(), "[Moon Card x1, Apple x1, Carrot Cake x2, Old Boot x1, Unicorn x1, _ x0]");

    SaveManager::RemoveGarbageItems();
    EXPECT_EQ(Held(), "[Apple x1, Carrot Cake x2, Old Boot x1]") << "unknown names, holes and hidden items go";
}

// A name is looked up by its slug key, which ignores case, dots and surrounding white space. The
// older names are matched by exact spelling instead, so "Small Fish" leads to item 16 and "small
// fish" to nothing. A miss gives number 0 or a null item, depending on the call.
TEST_F(InventoryTest, CatalogueLookups) {
    struct Case {
        const char* name;
        int expected;
    };
    const Case cases[] = {
        {"Carrot Cake", kCake},
        {" carrot.CAKE\n", kCake}, // the first of two with that key
        {"Small Fish", kAnchovy},
        {"Sardine", kAnchovy}, // older names
        {"small fish", 0},
        {"Unicorn", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each name keeps the warning of one miss from counting for the next
        // case.
        engine::LogCapture log;
        EXPECT_EQ(NibuItemData::GetItemNum(c.name), c.expected);
        const Item* found = NibuItemData::FindItem(c.name);
        // Compares pointers, so the lookup must return the catalogue's own entry. A miss is null
        // and not item 0, although the number for a miss is 0.
        EXPECT_EQ(found, c.expected == 0 ? nullptr : NibuItemData::GetItem(c.expected));
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "Item not found"), c.expected == 0);
    }
    // Older names point at fixed numbers; one past a short catalogue finds nothing.
    EXPECT_EQ(NibuItemData::FindItem("Cphone X"), nullptr);

    EXPECT_EQ(NibuItemData::GetItemName(kCake), "胡萝卜蛋糕");
    EXPECT_EQ(NibuItemData::GetItemName(15), std::nullopt) << "its key belongs to item 1";
    EXPECT_EQ(NibuItemData::GetItemName(99), std::nullopt);
    EXPECT_EQ(InventorySlot::GetNum(S("FISHING ROD")), kRod);
    // Type 34 carries two bits, and each adds its word with a space in front, so the leading space
    // belongs to the result.
    EXPECT_EQ(InventorySlot::GetTypeName(S("Moon Card")), " hidden KeyItem");
}

// The capsule list works as a set: saving 7 returns true the first time and false the second, and
// the list still holds it once.
TEST_F(InventoryTest, CapsulesAndDiary) {
    EXPECT_FALSE(SaveManager::HasGacha(7));
    EXPECT_TRUE(SaveManager::save.gachaCollected) << "asking makes the list";
    EXPECT_TRUE(SaveManager::SaveGacha(7));
    EXPECT_FALSE(SaveManager::SaveGacha(7));
    EXPECT_EQ(*SaveManager::save.gachaCollected, engine::List<int>{7});
    EXPECT_TRUE(SaveManager::HasGacha(7));

    EXPECT_FALSE(SaveManager::DiaryCollected(0));
    // A list that is present but empty must give the same answer as no list.
    SaveManager::save.diarySaves.emplace();
    EXPECT_FALSE(SaveManager::DiaryCollected(0));
    // The page is found by its stored number, not by its place in the list: number 3 sits at index
    // 0 here.
    SaveManager::save.diarySaves->push_back(DiaryPage::DiarySave{.diaryNumber = 3});
    EXPECT_TRUE(SaveManager::DiaryCollected(3));
    EXPECT_FALSE(SaveManager::DiaryCollected(4));
}

// Runs on the real content folder without the fixture, so it has to reset the engine, set the
// folder and load the assets itself, in that order. Each load error is reported as its own
// failure.
TEST(SampleCatalogue, LoadsWithEveryFixedNumberAndKind) {
    engine::Engine::Reset();
    engine::Resources::SetContentDir(NIBU_CONTENT_DIR);
    std::vector<engine::ContentError> errors;
    engine::Resources::LoadDataAssets(&errors);
    for (const auto& e : errors)
        ADD_FAILURE() << e.ToString();

    const NibuItemData* data = NibuItemData::Instance();
    ASSERT_NE(data, nullptr);
    // Stops the test when the size is wrong, because the checks further down index fixed positions
    // as high as 406.
    ASSERT_EQ(data->items.size(), 428u); // 408, then the fish and garbage of the fishing spots
    std::set<std::string> keys;
    int kinds = 0;
    for (std::size_t i = 0; i < data->items.size(); ++i) {
        const Item& item = data->items[i];
        SCOPED_TRACE(testing::Message() << "item " << i << " " << item.name.EN);
        // A lookup by name returns the first item with a key, so a second item with the same key
        // could not be reached by its name.
        EXPECT_TRUE(keys.insert(TamrinTools::SlugKey(item.name.EN)).second) << "slug keys are unique";
        EXPECT_FALSE(item.name.CNSimplified.empty());
        EXPECT_EQ(item.GetNum(), static_cast<int>(i));
        // Each flag repeats one bit of the type, and the two are stored separately in the data.
        // The five checks catch an item where just one of them was edited.
        EXPECT_EQ(item.keyItem, item.HasType(2));
        EXPECT_EQ(item.usableItem, item.HasType(4));
        EXPECT_EQ(item.garbage, item.HasType(8));
        EXPECT_EQ(item.food, item.HasType(16));
        EXPECT_EQ(item.hidden, item.HasType(32));
        kinds |= static_cast<int>(item._type);
    }
    // The bits of all items are joined, so this holds only if each of the five kinds occurs at
    // least once and no item carries another bit.
    EXPECT_EQ(kinds, 2 | 4 | 8 | 16 | 32);
    // These positions must not move. An item inserted before them shifts them all and fails here,
    // while one added at the end leaves them in place.
    EXPECT_EQ(data->items[393].name.EN, "Super Fertilizer");
    EXPECT_EQ(data->items[37].name.EN, "Capsule Ticket");
    EXPECT_EQ(data->items[406].name.EN, "Super Capsule Ticket");
    EXPECT_TRUE(data->items[159].hidden);

    const NibuGachaItemData* gacha = NibuGachaItemData::Instance();
    ASSERT_NE(gacha, nullptr);
    std::set<GachaItem::GachaRarity> rarities;
    for (const GachaItem& g : gacha->gachaItems)
        rarities.insert(g.rarity);
    // A set keeps distinct values, so this counts the rarities in use and not the capsule items.
    EXPECT_EQ(rarities.size(), 2u);
    // Drops the sample content so that tests running later in the same process do not find it.
    engine::Engine::Reset();
}

} // namespace
