// The item shops on the sample catalogue, built in code: the two-hour stock across the 1/256-day
// narrowing of its date, viability, a stored record shorter than its stalls, the first shop's lock,
// bundles and the recycling shop's slider.

#include "ShopFixture.h"
#include "core/GameManagerSave.h"
#include "core/NibuItemData.h"
#include "core/SaveManager.h"
#include "economy/BeaverShop.h"
#include "economy/ShopUIPage.h"
#include "economy/YorisShop.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

using namespace shoptest;

// Builds shop pages in code, puts a chosen stock record and inventory in the save, then opens or
// initialises the page and compares its stalls, record and log. A page either loads the record
// stored under its name or deals new stock from its catalogue, and the tests pin down when each
// happens. Own and Record must run before the page is initialised for it to take them into
// account. The lock and recycling tests use the same pages with an extra component or a derived
// page type. Save, clock and preferences are shared, so tests that loop over cases call SetUp
// again for each one.
constexpr int kHat = 6; // plain, price 45
// No test here puts this item in the inventory, so ownership cannot explain a result that involves
// it.
constexpr int kSunflower = 56;

// Matches a part of the text in an entry of any level, so callers can look for a phrase without
// spelling out the whole message.
bool Logged(const std::vector<engine::LogEntry>& entries, const std::string& text) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const engine::LogEntry& e) { return e.text.find(text) != std::string::npos; });
}

class ShopTest : public ShopFixture {
  protected:
    /// A shop page object of that name with `stalls` stalls (each a button with an image, a sold
    /// icon, a price tag and a bundle backing with its number) and a catalogue.
    template <class Page = ShopUIPage>
    Page& MakeShop(const std::string& name, int stalls, std::vector<ShopUIPage::ShopItem> catalogue) {
        engine::ConstructionScope scope;
        GameObject& go = GameObject::Create(name);
        go.AddComponent<engine::RectTransform>();
        // The page stays inactive until a test opens it; most tests call its initialising methods
        // directly instead.
        go.SetActive(false);
        Page& page = *go.AddComponent<Page>();
        for (int i = 0; i < stalls; ++i) {
            GameObject& stall = GameObject::Create("Stall" + std::to_string(i), &go);
            stall.AddComponent<engine::RectTransform>();
            stall.AddComponent<engine::Image>();
            ShopUIPage::StallItem s;
            s.itemButton = stall.AddComponent<engine::Button>();
            GameObject& sold = GameObject::Create("Sold", &stall);
            sold.SetActive(false);
            s.soldIcon = sold;
            s.priceTag = GameObject::Create("Price", &stall).AddComponent<engine::Text>();
            GameObject& backing = GameObject::Create("Bundle", &stall);
            s.bundleBacking = backing.AddComponent<engine::Image>();
            s.bundleNumber = GameObject::Create("Number", &backing).AddComponent<engine::Text>();
            page.stallItems.push_back(s);
        }
        page.shopItems = std::move(catalogue);
        return page;
    }

    static ShopUIPage::ShopItem Entry(int item, int quantity = 0) {
        ShopUIPage::ShopItem e;
        e.itemNumber = item;
        e.quantity = quantity;
        return e;
    }

    static void Own(int item) { SaveManager::AddInventoryItem(item); }

    // Stores a record under the shop's name with every bought flag false. The returned reference
    // points into the saved list, so adding another record may invalidate it.
    static ShopUIPage::ShopSave& Record(const std::string& name, std::vector<int> items, engine::DateTime rolled) {
        ShopUIPage::ShopSave record;
        record.shopName = name;
        // The flags are sized before the next line moves the items away; in the other order the
        // count would be taken from a moved-from vector.
        record.itemBought = std::vector<bool>(items.size(), false);
        record.shopItems = std::move(items);
        record.SetLastRolled(rolled);
        auto& list = SaveManager::save.shopSaveStates;
        // The list of records is optional and absent in a fresh save, so the first record has to
        // create it.
        if (!list) list.emplace();
        list->push_back(std::move(record));
        return list->back();
    }
};

// ---- the two-hour stock ----

TEST_F(ShopTest, StockIsKeptForUnderTwoWholeHoursAndTruncatesTowardZero) {
    struct Case {
        const char* what;
        double minutesAgo; // negative: the record is dated ahead of the clock
        bool kept;
    };
    // The age is cut to whole hours and only 0 or 1 keeps the stock. At 50 minutes ahead, -0.8
    // becomes 0 and is kept, where rounding down would give -1. At 70 minutes ahead the result is
    // -1 and the shop deals again. An age of exactly one day has no hours left over beyond the
    // day, so that case fails if only the hour part is compared.
    const Case cases[] = {
        {"just dealt", 0, true},      {"1 h 50 m ago", 110, true}, {"1 h 57 m ago", 117, true}, {"2 h 03 m ago", 123, false},
        {"2 h 10 m ago", 130, false}, {"50 m ahead", -50, true},   {"70 m ahead", -70, false},  {"a day ago", 24 * 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // A deal time on an exact 1/256 day, so the stored float holds it without rounding.
        const engine::DateTime dealt = engine::DateTime::FromOADateFloat(engine::Clock::Now().ToOADateFloat());
        // The catalogue and the record share no item, so a stall's number shows which of the two
        // it was filled from.
        ShopUIPage& shop = MakeShop("Corner", 3, {Entry(kHat), Entry(kApple)});
        ShopUIPage::ShopSave& record = Record("Corner", {kSunflower, 0, kSunflower}, dealt.AddMinutes(-c.minutesAgo));
        // Read before InitShop, because a new deal changes the record's date. Afterwards the
        // record is fetched again through GetSave.
        const float before = record.lastRolledOA;
        engine::LogCapture log;
        shop.InitShop();
        // Exact float equality is intended, since a kept record is not rewritten. For the case
        // dealt just now, a new deal would store the same date, so there the log lines below make
        // the difference.
        EXPECT_EQ(shop.GetSave()->lastRolledOA == before, c.kept);
        EXPECT_EQ(Logged(log.Entries(), "shop load"), c.kept);
        EXPECT_EQ(Logged(log.Entries(), "shop roll"), !c.kept);
        if (c.kept) {
            EXPECT_EQ(shop.stallItems[0].itemNumber, kSunflower) << "the record's stock, not the catalogue's";
            EXPECT_EQ(shop.stallItems[1].itemNumber, 0);
        }
        // The next case builds another page with the same name, so this one is destroyed and a
        // frame of zero length is run first.
        GameObject::Destroy(&shop.gameObject());
        engine::Engine::Tick(0.f);
    }
}

TEST_F(ShopTest, TheNarrowedDealDateMovesTheChangeByUnderThreeMinutes) {
    // Every minute of a day as the deal time: the float date may sit up to half a 1/256 day away,
    // so 2 h - 3 min after the real deal the stock is always kept and 2 h + 3 min always changes.
    const engine::DateTime start = engine::Clock::Now();
    // Steps of 7 minutes do not line up with the stored step of 1440 / 256 = 5.625 minutes, so the
    // rounding error varies between samples. A deal at minute 14 is stored as 11.25, so 117
    // minutes later reads as 119.75 and is still under two hours. A deal at minute 21 is stored as
    // 22.5, so 123 minutes later reads as 121.5 and is over.
    for (int minute = 0; minute < 24 * 60; minute += 7) {
        SCOPED_TRACE(minute);
        const engine::DateTime dealt = start.AddMinutes(minute);
        ShopUIPage::ShopSave record;
        record.SetLastRolled(dealt);
        const double early = (dealt.AddMinutes(117) - record.lastRolled()).TotalHours();
        const double late = (dealt.AddMinutes(123) - record.lastRolled()).TotalHours();
        EXPECT_LT(early, 2.0);
        EXPECT_GE(late, 2.0);
    }
}

// ---- viability ----

TEST_F(ShopTest, ViabilityFollowsForceDatesConditionsAndOwnership) {
    // The hat is plain and the seeds are usable. Owning both shows that ownership rules out only
    // the plain one.
    Own(kHat);
    Own(kSeeds);
    ShopUIPage::ShopItem forced = Entry(kHat);
    forced.forceAvail = true;
    ShopUIPage::ShopItem winter = Entry(kSunflower);
    // A range is a first and a last date, each written as day and month, and may run over the new
    // year. This one ends on 28 February, one day before the clock's date.
    winter.dateRanges.push_back({{1, 12}, {28, 2}});
    ShopUIPage::ShopItem spring = Entry(kSunflower);
    spring.dateRanges.push_back({{1, 12}, {28, 2}});
    // The clock stands on 1 March, so this range also shows that the first day counts. One
    // matching range is enough, even though the other does not match.
    spring.dateRanges.push_back({{1, 3}, {31, 3}});
    ShopUIPage::ShopItem rich = Entry(kApple);
    CustomDialogueCondition carrots;
    carrots.conditionType = CustomDialogueCondition::ConditionType::CARROTS;
    carrots.value = 1000;
    rich.customConditions.push_back(carrots);
    struct Case {
        const char* what;
        ShopUIPage::ShopItem entry;
        bool viable;
    };
    // The forced hat differs from the first case only in its flag, which therefore overrides
    // ownership. A number without a catalogue item must give false rather than fail.
    const Case cases[] = {
        {"owned plain item", Entry(kHat), false},       {"owned plain item, forced", forced, true},
        {"owned usable item", Entry(kSeeds), true},     {"unowned item", Entry(kApple), true},
        {"outside its only date range", winter, false}, {"inside one of two date ranges", spring, true},
        {"a condition not met", rich, false},           {"no catalogue item", Entry(100000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.entry.CheckViable(), c.viable);
    }
    // The condition is met at exactly its value, so the comparison includes 1000 itself.
    SaveManager::save.carrots = 1000;
    EXPECT_TRUE(rich.CheckViable());
}

TEST_F(ShopTest, ADealFillsStallsWithViableItemsAndEmptiesTheRest) {
    Own(kHat);
    ShopUIPage& shop = MakeShop("Corner", 3, {Entry(kHat), Entry(kApple, 3)});
    shop.RetryInitShop();
    // The hat alone also costs 45, the same as the bundle, so the price tag below cannot tell them
    // apart and the item number has to.
    ASSERT_EQ(shop.stallItems[0].itemNumber, kApple) << "the owned hat is not viable";
    EXPECT_EQ(shop.stallItems[0].priceTag->text, "45") << "a bundle of 3 at 15";
    EXPECT_EQ(shop.stallItems[0].bundleNumber->text, "3");
    EXPECT_EQ(shop.stallItems[0].bundleQuantity, 3);
    EXPECT_TRUE(shop.stallItems[0].bundleBacking->gameObject().activeSelf());
    // With one viable entry for three stalls, the others are emptied and not filled with repeats.
    // An empty stall has number 0 and no price, cannot be pressed, and shows the sold icon.
    for (int s : {1, 2}) {
        EXPECT_EQ(shop.stallItems[s].itemNumber, 0);
        EXPECT_EQ(shop.stallItems[s].priceTag->text, "");
        EXPECT_FALSE(shop.stallItems[s].itemButton->interactable);
        EXPECT_TRUE(shop.stallItems[s].soldIcon->activeSelf());
    }
    const ShopUIPage::ShopSave* record = shop.GetSave();
    ASSERT_NE(record, nullptr);
    // Empty stalls are saved as 0, which keeps the record as long as the row of stalls. A shorter
    // record would be rejected on the next load.
    EXPECT_EQ(*record->shopItems, (std::vector<int>{kApple, 0, 0}));
    EXPECT_EQ(record->itemBought->size(), 3u);
}

TEST_F(ShopTest, AnOwnedKeepsakeShowsSoldAndABoughtStallStaysSoldUntilTheNextDeal) {
    ShopUIPage& shop = MakeShop("Corner", 2, {Entry(kHat), Entry(kSeeds)});
    // The record is dated now, so InitShop loads it and does not deal.
    Record("Corner", {kHat, kSeeds}, engine::Clock::Now());
    Own(kHat); // never bought here
    shop.InitShop();
    // The hat's flag in the record is false, so the sold icon here comes from owning a plain item.
    EXPECT_TRUE(shop.stallItems[0].soldIcon->activeSelf());
    EXPECT_FALSE(shop.stallItems[0].itemButton->interactable);
    EXPECT_FALSE(shop.stallItems[1].soldIcon->activeSelf());

    shop.stallItems[1].Buy(); // a usable item stays sold too
    EXPECT_TRUE(shop.stallItems[1].soldIcon->activeSelf());
    // Only the stall that was bought is flagged. The hat looks sold, but that state is worked out
    // from the inventory and not written to the record.
    EXPECT_EQ(*shop.GetSave()->itemBought, (std::vector<bool>{false, true}));
    const float rolled = shop.GetSave()->lastRolledOA;
    shop.InitShop();
    EXPECT_TRUE(shop.stallItems[1].sold) << "loaded with its flag";
    EXPECT_EQ(shop.GetSave()->lastRolledOA, rolled) << "a purchase does not restart the two hours";
}

TEST_F(ShopTest, SaveItemsBeforeTheFirstRecordCopiesNothing) {
    ShopUIPage& shop = MakeShop("Corner", 2, {Entry(kHat)});
    // Gives SaveItems a changed stall to copy, yet without a record it must not create the list.
    shop.stallItems[0].sold = true;
    shop.SaveItems();
    EXPECT_FALSE(SaveManager::save.shopSaveStates);
}

TEST_F(ShopTest, ARecordShorterThanItsStallsIsLoggedAndDealtAnew) {
    struct Case {
        const char* what;
        std::vector<int> items;
        std::vector<bool> flags;
    };
    // Either vector being too short is enough to reject the record, so each case shortens just one
    // of them.
    const Case cases[] = {
        {"two items for three stalls", {kHat, kApple}, {false, false, false}},
        {"two flags for three stalls", {kHat, kApple, kSeeds}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ShopUIPage& shop = MakeShop("Corner", 3, {Entry(kApple)});
        // Ten minutes is well inside the two hours, so age cannot be the reason for the new deal.
        ShopUIPage::ShopSave& record = Record("Corner", c.items, engine::Clock::Now().AddMinutes(-10));
        // The helper always makes as many flags as items, so the mismatch has to be set
        // afterwards.
        record.itemBought = c.flags;
        engine::LogCapture log;
        shop.InitShop();
        EXPECT_TRUE(Logged(log.Entries(), "Shop 'Corner': its saved record holds")) << "names the shop";
        EXPECT_TRUE(Logged(log.Entries(), "dealing anew"));
        const ShopUIPage::ShopSave* now = shop.GetSave();
        EXPECT_EQ(*now->shopItems, (std::vector<int>{kApple, 0, 0}));
        EXPECT_EQ(now->itemBought->size(), 3u);
        EXPECT_EQ(SaveManager::save.shopSaveStates->size(), 1u) << "replaced in place";
        GameObject::Destroy(&shop.gameObject());
        engine::Engine::Tick(0.f);
    }
}

// ---- the first shop's lock ----

TEST_F(ShopTest, TheFirstShopLocksAllButItsItemsOnlyOnItsFirstOpening) {
    for (bool ownsCan : {false, true}) {
        SCOPED_TRACE(ownsCan ? "owning the watering can" : "without the watering can");
        SetUp();
        // Opening the shop writes a preference that SetUp does not clear here. Without this call
        // the value left by the first pass would still be there in the second.
        engine::Prefs::DeleteAll();
        if (ownsCan) Own(kCan);
        ShopUIPage& shop = MakeShop(ShopUIPage::kFirstShop, 3, {Entry(kSeeds)});
        YorisShop* lock = nullptr;
        {
            engine::ConstructionScope scope;
            lock = shop.gameObject().AddComponent<YorisShop>();
            lock->parentGroup = shop.gameObject().AddComponent<engine::CanvasGroup>();
            GameObject& items = GameObject::Create("Items", &shop.gameObject());
            lock->itemGroup = items.AddComponent<engine::CanvasGroup>();
            GameObject& mask = GameObject::Create("Mask", &shop.gameObject());
            mask.SetActive(false);
            lock->imgMaskGo = mask;
        }
        shop.Open();
        // Only a player without the can is locked. The item group stays usable either way, and the
        // mask follows the lock.
        EXPECT_EQ(lock->Locked(), !ownsCan);
        EXPECT_TRUE(lock->itemGroup->interactable);
        EXPECT_EQ(lock->imgMaskGo->activeSelf(), !ownsCan);
        // The preference is written only when the lock was applied. For an owner of the can it
        // stays unset and reads as an empty string.
        EXPECT_EQ(engine::Prefs::GetString("first"), ownsCan ? "" : "false");
        shop.Close();
        shop.Open();
        // Without the can, it is the stored preference that keeps this second opening unlocked.
        EXPECT_FALSE(lock->Locked()) << "every later opening is unlocked";
        EXPECT_FALSE(lock->imgMaskGo->activeSelf());
        shop.Close();
        GameObject::Destroy(&shop.gameObject());
        engine::Engine::Tick(0.f);
    }
}

// ---- the recycling shop ----

TEST_F(ShopTest, TheRecyclingSliderTargetsTheWayBetweenTiers) {
    // Only the required count is filled in, because the target depends on nothing else in a tier.
    auto tiers = [](std::vector<int> required) {
        std::vector<BeaverShop::RecycleShopItem> out;
        for (int r : required) {
            BeaverShop::RecycleShopItem t;
            t.recyclablesRequired = r;
            out.push_back(t);
        }
        return out;
    };
    struct Case {
        const char* what;
        int recyclables;
        std::vector<int> required;
        float target;
    };
    // The target is the share of the way from the tier below, or from 0, to the next one: (150 -
    // 100) / (200 - 100) = 0.5 and 25 / 100 = 0.25. Reaching a tier gives 1 and not the 0 that
    // would start the next stretch. With a tier at 0 the division would be 0 / 0, so the result
    // must be 1 and not NaN.
    const Case cases[] = {
        {"150 between 100 and 200", 150, {100, 200}, 0.5f},
        {"at a tier", 200, {100, 200}, 1.f},
        {"before the first tier", 25, {100, 200}, 0.25f},
        {"above the highest tier", 250, {100, 200}, 1.f},
        {"no tiers", 3, {}, 1.f},
        {"none recycled with a tier at 0 (0 / 0)", 0, {0, 100}, 1.f},
        {"two equal tiers at 0", 0, {0, 0}, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(BeaverShop::SliderTarget(c.recyclables, tiers(c.required)), c.target);
    }
}

TEST_F(ShopTest, TheRecyclingSliderEasesTowardItsTarget) {
    BeaverShop& shop = MakeShop<BeaverShop>("Recycling", 1, {});
    for (int required : {100, 200}) {
        BeaverShop::RecycleShopItem tier;
        tier.itemNumber = kApple;
        tier.recyclablesRequired = required;
        shop.recycleShopItems.push_back(tier);
    }
    auto* slider = GameObject::Create("Slider", &shop.gameObject()).AddComponent<engine::Slider>();
    shop.trashSlider = engine::Ref<engine::Slider>(slider);
    int changes = 0;
    slider->onValueChanged.AddListener([&] { ++changes; });
    SaveManager::save.recyclables = 150;
    // The tick comes first because UIUpdate scales its step by the frame time, here 0.1.
    engine::Engine::Tick(0.1f);
    shop.UIUpdate();
    // One step of frame time x 5 = 0.5 of the way from 0 to 0.5.
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    EXPECT_EQ(changes, 1);
    // Each step halves the remaining distance, so after sixty more the gap is far below the
    // tolerance.
    for (int i = 0; i < 60; ++i) {
        engine::Engine::Tick(0.1f);
        shop.UIUpdate();
    }
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
    // This is above the highest tier, so the target becomes 1 and the slider must move on from
    // 0.5.
    SaveManager::save.recyclables = 250;
    for (int i = 0; i < 60; ++i) {
        engine::Engine::Tick(0.1f);
        shop.UIUpdate();
    }
    EXPECT_NEAR(slider->value(), 1.f, 1e-4f);
}

TEST_F(ShopTest, RecycleEntriesUnlockByTheCountRecycled) {
    BeaverShop& shop = MakeShop<BeaverShop>("Recycling", 2, {});
    BeaverShop::RecycleShopItem entry;
    entry.itemNumber = kApple;
    entry.recyclablesRequired = 5;
    // The entry is copied into the shop, but both copies refer to the same bulb object, so the
    // local one can be used for the checks.
    entry.lightBulb = GameObject::Create("Bulb", &shop.gameObject());
    shop.recycleShopItems.push_back(entry);
    SaveManager::save.recyclables = 4;
    EXPECT_FALSE(shop.CheckItemViable(kApple));
    // The viability check also sets the bulb, off below the required count and on once it is
    // reached, with 5 itself counting as reached.
    EXPECT_FALSE(entry.lightBulb->activeSelf());
    SaveManager::save.recyclables = 5;
    EXPECT_TRUE(shop.CheckItemViable(kApple));
    EXPECT_TRUE(entry.lightBulb->activeSelf());
    // The ordinary catalogue is empty, so the item dealt to the first stall can only come from the
    // recycling entries.
    shop.RetryInitShop();
    EXPECT_EQ(shop.stallItems[0].itemNumber, kApple);
    (void)kEmptyCan;
}

} // namespace
