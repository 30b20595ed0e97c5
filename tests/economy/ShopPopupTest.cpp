// The shared item popup, built in code with its buttons and labels: which parts each view shows,
// the exact balance of a purchase and a sale, bundles, the tutorial funnel's order, and a view for
// an inventory slot outside the list.

#include "ui/ShopPopup.h"

#include "ShopFixture.h"
#include "core/GameManagerSave.h"
#include "core/NibuItemData.h"
#include "core/SaveManager.h"
#include "economy/ShopUIPage.h"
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

// Drives the item popup through its sell, information and buy views and checks the parts shown,
// the texts, the balance, the inventory and the log. SetUp builds a hidden popup with inactive
// parts, Slot stocks the save and yields an index, and Sell and Info start a view's routine on a
// separate host object. Parts then turns what is visible into one string to compare. The buy tests
// also need a shop page, whose stalls must be dealt before OpenBuy starts. The save and the
// recycling flag are static state, so SetUp resets both.
constexpr int kTeacup = 23; // price 25

class ShopPopupTest : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // A failed assertion in the base SetUp leaves only that function, so without this check
        // the popup would still be built with no item catalogue behind it.
        if (HasFatalFailure()) return;
        // This is static, so a value set by an earlier test or case would otherwise carry over.
        ShopPopup::recyclingAvailable = false;
        engine::ConstructionScope scope;
        GameObject& host = GameObject::Create("Host"); // runs the views, as the UI controller does
        runner_ = host.AddComponent<engine::Image>();
        GameObject& go = GameObject::Create("ShopPopup");
        go.AddComponent<engine::RectTransform>();
        popup_ = go.AddComponent<ShopPopup>();
        popup_->group = go.AddComponent<engine::CanvasGroup>();
        // Parts start inactive, so a part that Parts() reports was switched on by the view that
        // opened.
        auto part = [&](const char* name) {
            GameObject& p = GameObject::Create(name, &go);
            p.SetActive(false);
            return engine::Ref<GameObject>(p);
        };
        auto label = [&](const char* name) {
            return engine::Ref<engine::Text>(GameObject::Create(name, &go).AddComponent<engine::Text>());
        };
        popup_->buyButton = part("Buy");
        popup_->sellButton = part("Sell");
        popup_->openButton = part("Open");
        popup_->recycleButton = part("Recycle");
        popup_->quantityUI = part("Quantity");
        popup_->priceBox = part("PriceBox");
        popup_->itemName = label("Name");
        popup_->price = label("Price");
        popup_->descriptionText = label("Description");
        popup_->quantityText = label("Count");
        // The popup starts hidden, so a later IsVisible() is true only because a view opened it.
        go.SetActive(false);
    }

    /// Puts `count` of the item in the grid and returns its slot.
    int Slot(int item, int count) {
        for (int i = 0; i < count; ++i)
            SaveManager::AddInventoryItem(item);
        const auto& slots = *SaveManager::save.inventoryItems;
        // Slots are matched by the item's English name and the first match wins. The item must
        // exist in the catalogue, because the lookup result is dereferenced. With no match the
        // result is -1.
        const std::string& name = NibuItemData::GetItem(item)->name.EN;
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i].name == name) return static_cast<int>(i);
        return -1;
    }

    /// The parts shown, as "buy sell open recycle quantity price".
    std::string Parts() const {
        std::string out;
        const std::pair<const char*, engine::Ref<GameObject>> parts[] = {
            {"buy", popup_->buyButton},         {"sell", popup_->sellButton},     {"open", popup_->openButton},
            {"recycle", popup_->recycleButton}, {"quantity", popup_->quantityUI}, {"price", popup_->priceBox}};
        // The table's order fixes the order of the words, so an expected string must list its
        // parts the same way. No visible part gives an empty string.
        for (const auto& [name, p] : parts)
            if (ShopPopup::Shown(p)) out += out.empty() ? name : std::string(" ") + name;
        return out;
    }

    // The routine runs on the host, which stays active, because the popup's own object is inactive
    // until a view opens it.
    void Sell(int slot) { runner_->StartRoutine(popup_->OpenSell(slot)); }
    void Info(int slot) { runner_->StartRoutine(popup_->OpenDefault(slot)); }

    ShopPopup* popup_ = nullptr;
    engine::Image* runner_ = nullptr;
};

TEST_F(ShopPopupTest, EachViewShowsItsParts) {
    struct Case {
        const char* what;
        int item;
        int count;
        bool recycling;
        bool info;
        const char* parts;
    };
    // The recycling flag decides what garbage offers: a sale with a price when it is off,
    // recycling without a price when it is on. The quantity part needs more than one item in the
    // slot, yet three of a key item still show nothing.
    const Case cases[] = {
        {"sell one plain item", kTeacup, 1, false, false, "sell price"},
        {"sell from a stack of three", kTeacup, 3, false, false, "sell quantity price"},
        {"a key item offers no sale", kCan, 3, false, false, ""},
        {"garbage while the recycling shop is open", kEmptyCan, 1, true, false, "recycle"},
        {"a stack of garbage while recycling", kEmptyCan, 2, true, false, "recycle quantity"},
        {"garbage elsewhere sells", kEmptyCan, 1, false, false, "sell price"},
        {"information view of an item with no open action", kSeeds, 1, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh save and popup. The recycling flag must be set after this call,
        // which clears it.
        SetUp();
        ShopPopup::recyclingAvailable = c.recycling;
        const int slot = Slot(c.item, c.count);
        if (c.info)
            Info(slot);
        else
            Sell(slot);
        // The popup opens even in the cases where none of its parts is shown.
        EXPECT_TRUE(popup_->IsVisible());
        EXPECT_EQ(Parts(), c.parts);
        popup_->Close();
        EXPECT_FALSE(popup_->IsVisible());
    }
}

TEST_F(ShopPopupTest, SellingThreeAtTwentyFivePaysThirtySix) {
    // The sale price is worked out per item: a price of 25 pays 12, and three pay 3 x 12 = 36,
    // where half of the total 75 would have given 37. The balance goes from 10 to 46.
    const int slot = Slot(kTeacup, 3);
    SaveManager::save.carrots = 10;
    Sell(slot);
    EXPECT_EQ(popup_->price->text, "12");
    popup_->AddQuantity();
    popup_->AddQuantity();
    // The count starts at 1, so two calls reach 3 and this one must change nothing.
    popup_->AddQuantity(); // held at the slot's quantity
    EXPECT_EQ(popup_->quantityText->text, "3");
    EXPECT_EQ(popup_->price->text, "36");
    std::vector<std::string> sold;
    popup_->onSold.AddListener(this, [&](const Item& item) { sold.push_back(item.name.EN); });
    popup_->Sell();
    EXPECT_EQ(SaveManager::save.carrots, 46);
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(kTeacup), 0);
    // Selling the whole stack notifies the listener once, not once per item.
    EXPECT_EQ(sold, std::vector<std::string>{"Teacup"});
    EXPECT_FALSE(popup_->IsVisible());
}

TEST_F(ShopPopupTest, ABundleCostsPriceTimesQuantityToTheLastCarrot) {
    ShopUIPage* shop = nullptr;
    {
        engine::ConstructionScope scope;
        GameObject& go = GameObject::Create("Corner");
        shop = go.AddComponent<ShopUIPage>();
        ShopUIPage::ShopItem bundle;
        bundle.itemNumber = kApple;
        bundle.quantity = 3;
        shop->shopItems.push_back(bundle);
        shop->stallItems.emplace_back();
    }
    struct Case {
        int carrots;
        bool buys;
    };
    // Three apples at 15 cost 45. With 44 carrots nothing may change, and with 45 the balance must
    // end at exactly 0.
    for (const Case& c : {Case{44, false}, Case{45, true}}) {
        SCOPED_TRACE(c.carrots);
        SaveManager::save.carrots = c.carrots;
        // Deals the single catalogue entry to the single stall again, so each pass starts from an
        // unsold stall.
        shop->RetryInitShop();
        ASSERT_EQ(shop->stallItems[0].itemNumber, kApple);
        std::vector<std::string> bought;
        popup_->onBought.AddListener(this, [&](const Item& item) { bought.push_back(item.name.EN); });
        runner_->StartRoutine(popup_->OpenBuy(engine::Ref<ShopUIPage>(shop), 0));
        EXPECT_EQ(Parts(), "buy price");
        EXPECT_EQ(popup_->price->text, "45");
        popup_->Buy();
        engine::Engine::Tick(0.02f);
        engine::Engine::Tick(0.02f);
        EXPECT_EQ(SaveManager::save.carrots, c.buys ? 0 : c.carrots);
        EXPECT_EQ(SaveManager::NumberOfInventoryItem(kApple), c.buys ? 3 : 0);
        EXPECT_EQ(shop->stallItems[0].sold, c.buys);
        EXPECT_EQ(bought.size(), c.buys ? 1u : 0u);
        EXPECT_EQ(popup_->IsVisible(), !c.buys) << "without the carrots the popup stays";
        // The listener holds a reference to this pass's vector, so it must go before that vector
        // is destroyed.
        popup_->onBought.RemoveListener(this);
        popup_->Close();
        engine::Engine::Tick(0.02f);
        // Empties the grid so that apples from one pass cannot count in another.
        SaveManager::save.inventoryItems.emplace();
    }
}

TEST_F(ShopPopupTest, TheTutorialFunnelStepsInOrder) {
    ShopUIPage* shop = nullptr;
    {
        engine::ConstructionScope scope;
        shop = GameObject::Create("Corner").AddComponent<ShopUIPage>();
        ShopUIPage::ShopItem e;
        e.itemNumber = kTeacup;
        shop->shopItems.push_back(e);
        shop->stallItems.emplace_back();
    }
    shop->RetryInitShop();
    engine::Prefs::SetInt("dialogs", 5);
    // Capturing starts before BuyItem, so that the first step is in the list.
    engine::LogCapture log;
    shop->BuyItem(0); // no popup under a UI controller here: the tutorial step still runs
    // The default of -1 tells a stored index 0 apart from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("FirstItemStoreSelected", -1), 0);
    SaveManager::save.carrots = 10;
    runner_->StartRoutine(popup_->OpenBuy(engine::Ref<ShopUIPage>(shop), 0));
    // A teacup costs 25, so 10 carrots are not enough. The popup stays open, which lets the second
    // Buy run without reopening it.
    popup_->Buy(); // too few carrots
    SaveManager::save.carrots = 100;
    engine::Prefs::SetInt("dialogs", 6);
    popup_->Buy();
    std::vector<std::string> steps;
    for (const engine::LogEntry& e : log.Entries())
        if (e.text.starts_with("stepTutorial ")) steps.push_back(e.text);
    // The step numbers do not rise in order: 9 comes first, then 93 counts down to 91. The last
    // one is also what the preference keeps.
    EXPECT_EQ(steps, (std::vector<std::string>{"stepTutorial 9", "stepTutorial 93", "stepTutorial 92", "stepTutorial 91"}));
    // The successful purchase itself moves this from the 6 set above to 7.
    EXPECT_EQ(engine::Prefs::GetInt("dialogs"), 7);
    EXPECT_EQ(engine::Prefs::GetInt("stepTutorial"), 91);
}

TEST_F(ShopPopupTest, AViewForASlotOutsideTheInventoryLogsAndOpensNothing) {
    Slot(kApple, 1);
    // With one slot the only valid index is 0. The list tries the value Slot returns for no match,
    // the index just past the end, and one far beyond it.
    for (int slot : {-1, 1, 99}) {
        SCOPED_TRACE(slot);
        engine::LogCapture log;
        Sell(slot);
        Info(slot);
        EXPECT_FALSE(popup_->IsVisible());
        EXPECT_EQ(popup_->CurrentItem(), nullptr);
        const auto entries = log.Entries();
        // One error comes from each view. The capture is new in each pass, so counts do not add
        // up, and the assertion guards the indexing below.
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].level, engine::LogLevel::Error);
        EXPECT_NE(entries[0].text.find("inventory index " + std::to_string(slot) + " is outside the inventory (1 slots)"),
                  std::string::npos)
            << entries[0].text;
    }
}

TEST_F(ShopPopupTest, TheHeightFollowsTheDescriptionLines) {
    popup_->descriptionText->text = "one\ntwo\nthree\nfour";
    // The height is read from the current text without opening a view. Four lines give 600 and one
    // gives 345, an average of 85 for each extra line.
    EXPECT_FLOAT_EQ(popup_->PopupHeight(), 600.f);
    popup_->descriptionText->text = "one";
    EXPECT_FLOAT_EQ(popup_->PopupHeight(), 345.f);
}

} // namespace
