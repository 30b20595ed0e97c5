/*
 * Runs a shop page from opening to purchase and keeps its stock in the save. Opening hooks the
 * page to the shared popup and then either restores the saved stock or deals a new one. Both ways
 * fill all stalls first and only then call Check on them, which settles whether each can be
 * bought. A tap on a stall goes to the popup; a finished purchase comes back through the stall's
 * Buy, which marks it sold and copies the flags into the record. Records are found by the page's
 * object name, so that name must be unique among shops and stay the same between saves.
 */
#include "economy/ShopUIPage.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/IEnumerableExtension.h"
#include "core/Item.h"
#include "core/NibuItemData.h"
#include "core/SaveManager.h"
#include "economy/YorisShop.h"
#include "platform/Clock.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Prefs.h"
#include "platform/UI.h"
#include "ui/ItemDisplay.h"
#include "ui/Pages.h"
#include "ui/ShopPopup.h"
#include "ui/UIController.h"
#include "world/AudioManager.h"

#include <algorithm>
#include <cmath>

NIBU_COMPONENT(ShopUIPage);

namespace {

// Visibility and input change together, because a group with alpha 0 would otherwise still catch
// taps meant for the page.
void SetHud(bool shown) {
    UIController* ui = UIController::instance;
    if (!ui) return;
    if (engine::CanvasGroup* hud = ui->hudGroup.Get()) {
        hud->alpha = shown ? 1.f : 0.f;
        hud->blocksRaycasts = shown;
        hud->interactable = shown;
    }
}

AudioManager* Music() {
    GameManager* gm = GameManager::instance;
    return gm && gm->audio ? gm->audio.Get() : AudioManager::instance.Get();
}

ItemDisplay* InventoryPage() {
    return engine::Object::FindObjectOfType<ItemDisplay>(true);
}

// Null when the button or its Image is absent, so callers must test the result.
engine::Image* ButtonImage(const engine::Ref<engine::Button>& button) {
    engine::Button* b = button.Get();
    return b ? b->gameObject().GetComponent<engine::Image>() : nullptr;
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) t->text = std::move(text);
}

} // namespace

// ---- catalogue ----

bool ShopUIPage::ShopItem::CheckViable() const {
    // A forced entry also skips the ownership test. It can therefore be dealt while already owned,
    // and Check then shows it as sold unless it is usable or garbage.
    if (forceAvail) return true;
    if (!dateRanges.empty()) {
        const engine::DateTime now = GameManager::CurrentTime();
        // One matching range is enough, while the conditions below must all hold.
        if (std::none_of(dateRanges.begin(), dateRanges.end(), [&](const GameManager::DateRange& r) { return r.Check(now); }))
            return false;
    }
    if (!CustomDialogueCondition::CheckAll(customConditions)) return false;
    const Item* item = NibuItemData::GetItem(itemNumber);
    if (!item) return false;
    return item->usableItem || !SaveManager::HasInventoryItem(itemNumber);
}

bool ShopUIPage::CheckItemViable(int itemNum) const {
    // Several entries may share a number, for example one per season; a single viable one makes
    // the item available.
    return std::any_of(shopItems.begin(), shopItems.end(),
                       [&](const ShopItem& entry) { return entry.itemNumber == itemNum && entry.CheckViable(); });
}

// ---- stalls ----

void ShopUIPage::StallItem::LoadItem(const Item& item, int itemNum, ShopUIPage& owner, bool isSold) {
    if (engine::Image* image = ButtonImage(itemButton)) {
        // Restores full opacity, which Empty may have taken away on an earlier deal.
        image->color = engine::Color::white();
        image->sprite = item.icon().path;
    }
    itemNumber = itemNum;
    // Starts from a single sale, so that a bundle shown by the previous stock does not linger. The
    // loop below switches the stall to a bundle only for a quantity of 2 or more.
    if (engine::Image* backing = bundleBacking.Get()) backing->gameObject().SetActive(false);
    SetText(priceTag, std::to_string(item.price));
    bundleQuantity = 1;
    for (const ShopItem& entry : owner.shopItems) {
        if (entry.itemNumber != itemNum || entry.quantity <= 1) continue;
        bundleQuantity = entry.quantity; // the last bundle entry wins
        if (engine::Image* backing = bundleBacking.Get()) backing->gameObject().SetActive(true);
        SetText(bundleNumber, std::to_string(entry.quantity));
        SetText(priceTag, std::to_string(GameManager::CarrotTotal(item.price, entry.quantity)));
    }
    shop_ = owner;
    // The button's state and the sold icon are not touched here. Check must follow to bring them
    // in line with the sold flag and the inventory.
    loaded = true;
    sold = isSold;
}

void ShopUIPage::StallItem::Empty(ShopUIPage& owner) {
    if (engine::Image* image = ButtonImage(itemButton)) image->color = engine::Color{1.f, 1.f, 1.f, 0.f};
    if (engine::Button* b = itemButton.Get()) b->interactable = false;
    SetText(priceTag, "");
    SetShown(soldIcon, true);
    // Number 0 marks the stall as empty: BuyItem ignores it, and the record stores it as such.
    itemNumber = 0;
    shop_ = owner;
}

void ShopUIPage::StallItem::Check() {
    const Item* item = NibuItemData::GetItem(itemNumber);
    // An empty stall reads as owned (item 0 always is), so it stays shut; so does a number the
    // catalogue lacks.
    const bool ownedForGood = !item || (SaveManager::HasInventoryItem(itemNumber) && !item->usableItem && !item->garbage);
    if (sold || ownedForGood) {
        if (engine::Button* b = itemButton.Get()) b->interactable = false;
        SetShown(soldIcon, true);
        if (engine::Image* backing = bundleBacking.Get()) backing->gameObject().SetActive(false);
        // This copies the flags of all stalls, not just this one, so every stall must hold its
        // final flag before any Check runs.
        if (ShopUIPage* owner = shop_.Get()) owner->SaveItems();
    } else {
        if (engine::Button* b = itemButton.Get()) b->interactable = true;
        SetShown(soldIcon, false);
    }
}

void ShopUIPage::StallItem::Buy() {
    // The buy event runs before the stall is marked sold. Check then shuts the button and writes
    // the flag to the record.
    if (ShopUIPage* owner = shop_.Get()) owner->BoughtItem(itemNumber);
    sold = true;
    Check();
}

void ShopUIPage::RunBuyEvent(const std::vector<ShopItem>& entries, int itemNum) const {
    for (const ShopItem& entry : entries) {
        if (entry.itemNumber != itemNum) continue;
        entry.buyEvent.Invoke();
        // Only the first entry with this number runs its event, even when several share it.
        return;
    }
}

void ShopUIPage::BoughtItem(int itemNum) {
    RunBuyEvent(shopItems, itemNum);
}

void ShopUIPage::OnBought(const Item&) {}
void ShopUIPage::OnSold(const Item&) {}
void ShopUIPage::OnRecycled(const Item&) {}

// ---- page ----

ShopPopup* ShopUIPage::Popup() const {
    UIController* ui = UIController::instance;
    return ui ? ui->itemPopup.Get() : nullptr;
}

void ShopUIPage::Open() {
    UIPage::Open();
    if (ShopPopup* popup = Popup()) {
        popup->onBought.RemoveListener(this); // an Open without a Close must not call twice
        popup->onSold.RemoveListener(this);
        popup->onRecycled.RemoveListener(this);
        // The page itself is the key under which Close removes the listeners. The lambdas call
        // virtual methods, so a derived page receives the events through its overrides.
        popup->onBought.AddListener(this, [this](const Item& item) { OnBought(item); });
        popup->onSold.AddListener(this, [this](const Item& item) { OnSold(item); });
        popup->onRecycled.AddListener(this, [this](const Item& item) { OnRecycled(item); });
    }
    SetHud(false);
    if (AudioManager* music = Music()) music->OpenShop();
    if (ItemDisplay* inventory = InventoryPage()) inventory->Open();
    InitShop();
    if (SaveManager::save.tutorialProgress == 1) {
        if (GameManager* gm = GameManager::instance) gm->StartRoutine(gm->StartTutorial4());
        if (UIController* ui = UIController::instance; ui && ui->backButton) ui->backButton->interactable = false;
    }
    // Runs after InitShop, so listeners find the stalls already filled.
    openShopEvent.Invoke();
    if (gameObject().name() == kFirstShop) {
        isfirst = engine::Prefs::GetString("first");
        YorisShop* lock = gameObject().GetComponent<YorisShop>();
        // The first opening without the key item locks the shop and stores "false", so the next
        // opening takes this branch and unlocks it.
        if (SaveManager::HasInventoryItem(kFirstShopKeyItem) || isfirst == "false") {
            if (lock) lock->unLockInteractable();
        } else if (lock) {
            lock->lockInteractable();
            engine::Prefs::SetString("first", "false");
        }
    }
}

void ShopUIPage::Close() {
    // Visibility is read before UIPage::Close, so closing a page that was not showing leaves the
    // music alone.
    if (AudioManager* music = Music(); music && IsVisible()) music->CloseShop();
    UIPage::Close();
    if (ShopPopup* popup = Popup()) {
        popup->onBought.RemoveListener(this);
        popup->onSold.RemoveListener(this);
        popup->onRecycled.RemoveListener(this);
    }
    SetHud(true);
    if (ItemDisplay* inventory = InventoryPage(); inventory && inventory->IsVisible()) inventory->Close();
    if (SaveManager::save.tutorialProgress == 2) {
        GameManager* gm = GameManager::instance;
        if (gm) gm->StartRoutine(gm->StartTutorial5());
        // Moving on to 3 keeps a later Close from starting the tutorial step again, and it is set
        // before the save is requested.
        SaveManager::save.tutorialProgress = 3;
        if (gm) gm->DelaySave();
    }
}

// ---- stock ----

ShopUIPage::ShopSave* ShopUIPage::GetSave() const {
    // The result points into the list itself. Adding a record may move the elements, so don't keep
    // the pointer across StoreRecord.
    auto& list = SaveManager::save.shopSaveStates;
    if (!list) return nullptr;
    for (ShopSave& record : *list)
        if (record.shopName == gameObject().name()) return &record;
    return nullptr;
}

void ShopUIPage::InitShop() {
    const ShopSave* record = GetSave();
    if (!record) {
        Deal(false);
        return;
    }
    const double hours = (engine::Clock::Now() - record->lastRolled()).TotalHours();
    // The stored time is rounded to about 5.6 minutes and may lie slightly ahead of now, so a
    // small negative age must still count as fresh.
    const long long h = static_cast<long long>(std::trunc(hours)); // toward zero: 50 minutes ahead reads 0
    engine::Log::Info("Shop time: " + std::to_string(h));
    if (engine::Prefs::GetString("tutorialTracking", "false") == "false") engine::Prefs::SetString("InTutorialShop", "true");
    // An age of 1.9 hours reads 1 and keeps the stock, 2.0 deals anew, and so does -1.5, a clock
    // set back. These numbers must change together with kStockHours, which the shop clock uses.
    if (h != 0 && h != 1) {
        Deal(false);
        return;
    }
    const std::size_t stalls = stallItems.size();
    const std::size_t items = record->shopItems ? record->shopItems->size() : 0;
    const std::size_t flags = record->itemBought ? record->itemBought->size() : 0;
    // Load indexes both lists by stall and relies on this test. Surplus entries are ignored, and a
    // record without flags is accepted as nothing sold.
    if (items < stalls || (flags > 0 && flags < stalls)) {
        // The scene gained stalls after the save: the record cannot say what the new ones hold.
        engine::Log::Warning("Shop '" + gameObject().name() + "': its saved record holds " + std::to_string(items) +
                             " items and " + std::to_string(flags) + " sold flags for " + std::to_string(stalls) +
                             " stalls; dealing anew");
        Deal(false);
        return;
    }
    engine::Log::Info("shop load");
    Load(*record);
}

void ShopUIPage::RetryInitShop() {
    Deal(true);
}

void ShopUIPage::Deal(bool logIcons) {
    engine::Log::Info("shop roll");
    std::vector<int> candidates;
    const NibuItemData* catalogue = NibuItemData::Instance();
    const int count = catalogue ? static_cast<int>(catalogue->items.size()) : 0;
    // Walks the catalogue rather than shopItems, so an item with several entries becomes a
    // candidate once and cannot fill two stalls.
    for (int i = 0; i < count; ++i)
        if (CheckItemViable(i)) candidates.push_back(i);
    IEnumerableExtension::Shuffle(candidates);
    for (std::size_t s = 0; s < stallItems.size(); ++s) {
        // Taking the shuffled list from the front gives a random choice without repeats. With 2
        // candidates for 3 stalls, the third is left empty.
        const Item* item = s < candidates.size() ? NibuItemData::GetItem(candidates[s]) : nullptr;
        if (!item) {
            stallItems[s].Empty(*this);
            continue;
        }
        stallItems[s].LoadItem(*item, candidates[s], *this, false);
        if (logIcons) engine::Log::Info(item->icon().path);
    }
    for (StallItem& stall : stallItems)
        stall.Check();
    // Stored last, when all stalls hold their new items; this also restarts the stock period.
    StoreRecord();
}

void ShopUIPage::Load(const ShopSave& record) {
    const std::vector<int>& items = *record.shopItems;
    const bool haveFlags = record.itemBought && !record.itemBought->empty();
    for (std::size_t s = 0; s < stallItems.size(); ++s) {
        const Item* item = items[s] > 0 ? NibuItemData::GetItem(items[s]) : nullptr;
        if (!item) {
            if (items[s] > 0)
                engine::Log::Warning("Shop '" + gameObject().name() + "': saved stall " + std::to_string(s) + " holds item " +
                                     std::to_string(items[s]) + ", not in the catalogue");
            stallItems[s].Empty(*this);
            continue;
        }
        stallItems[s].LoadItem(*item, items[s], *this, haveFlags && (*record.itemBought)[s]);
    }
    // Needs its own loop: Check can reach SaveItems, which replaces the flags in the very record
    // being read. Called inside the loop above, it would overwrite the flags of stalls not yet
    // loaded.
    for (StallItem& stall : stallItems)
        stall.Check();
}

void ShopUIPage::StoreRecord() {
    ShopSave record;
    record.shopName = gameObject().name();
    record.shopItems.emplace();
    record.itemBought.emplace();
    for (const StallItem& stall : stallItems) {
        record.shopItems->push_back(stall.itemNumber);
        record.itemBought->push_back(stall.sold);
    }
    record.SetLastRolled(engine::Clock::Now());
    // Overwriting in place keeps one record per shop name.
    if (ShopSave* existing = GetSave()) {
        *existing = std::move(record);
        return;
    }
    auto& list = SaveManager::save.shopSaveStates;
    if (!list) list.emplace();
    list->push_back(std::move(record));
}

void ShopUIPage::SaveItems() {
    ShopSave* record = GetSave();
    if (!record) return; // before the first deal there is no record to copy into
    std::vector<bool> flags;
    for (const StallItem& stall : stallItems)
        flags.push_back(stall.sold);
    // Item numbers and deal time stay as they were, so a purchase does not prolong the stock.
    record->itemBought = std::move(flags);
}

void ShopUIPage::BuyItem(int stall) {
    if (stall < 0 || static_cast<std::size_t>(stall) >= stallItems.size()) {
        engine::Log::Error("Shop '" + gameObject().name() + "': BuyItem(" + std::to_string(stall) + ") names no stall (it has " +
                           std::to_string(stallItems.size()) + ")");
        return;
    }
    if (engine::Prefs::GetInt("dialogs") == 5 && engine::Prefs::GetString("tutorialTracking", "false") == "false") {
        // Moving "dialogs" on from 5 makes this step run once, not on each tap.
        engine::Prefs::SetInt("dialogs", 6);
        engine::Prefs::SetInt("stepTutorial", 9);
        engine::Prefs::SetInt("FirstItemStoreSelected", stall);
        engine::Log::Warning("stepTutorial 9");
    }
    if (stallItems[static_cast<std::size_t>(stall)].itemNumber <= 0) return;
    ShopPopup* popup = Popup();
    if (!popup) {
        engine::Log::Error("Shop '" + gameObject().name() + "': no item popup (UIController.itemPopup) to buy from");
        return;
    }
    StartRoutine(popup->OpenBuy(engine::Ref<ShopUIPage>(this), stall));
}

void ShopUIPage::PrintViable() const {
    for (const ShopItem& entry : shopItems)
        if (entry.CheckViable()) engine::Log::Info(std::to_string(entry.itemNumber));
}
