/*
 * Runs one popup as a purchase, a sale, a recycling or a plain look at an item. The view routines
 * load currentItem_ and quantity_, choose the visible parts, show the popup and wait until it is
 * hidden; the button handlers trade with that same state and close it. A stall purchase needs both
 * halves: Buy sets bought, and the waiting OpenBuy then informs the stall. While the popup is
 * shown, Update handles the fade, the height and the controller's back button, and Close puts the
 * last of these right.
 */
#include "ui/ShopPopup.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/InventorySlot.h"
#include "core/NibuItemData.h"
#include "core/SaveManager.h"
#include "economy/CashShopUIPage.h"
#include "economy/ShopUIPage.h"
#include "platform/ComponentRegistry.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "services/publisher/Analytics.h"
#include "story/LocalisationHelper.h"
#include "ui/InfoPopup.h"
#include "ui/ItemDisplay.h"
#include "ui/Pages.h"
#include "ui/UIController.h"

#include <algorithm>
#include <limits>

NIBU_COMPONENT(ShopPopup);

bool ShopPopup::recyclingAvailable = false;

namespace {

constexpr int kMoonCardItem = 159;

// An unset preference reads as "false", so the tutorial counts as open until something stores
// another value.
bool TutorialOpen() {
    return engine::Prefs::GetString("tutorialTracking", "false") == "false";
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) t->text = std::move(text);
}

ItemDisplay* InventoryPage() {
    return engine::Object::FindObjectOfType<ItemDisplay>(true);
}

// Without a UI controller no page counts as open.
bool PagesOpen() {
    const UIController* ui = UIController::instance;
    return ui && ui->PagesActive();
}

} // namespace

// A part the scene leaves unset counts as hidden.
bool ShopPopup::Shown(const engine::Ref<engine::GameObject>& part) {
    const engine::GameObject* g = part.Get();
    return g && g->activeSelf();
}

void ShopPopup::ShowPart(const engine::Ref<engine::GameObject>& part, bool shown) const {
    if (engine::GameObject* g = part.Get()) g->SetActive(shown);
}

// Acts only when "dialogs" is exactly dialogsFrom, and then moves it on by one, so a repeat does
// nothing: TutorialStep(6, 91) needs 6 and leaves 7.
void ShopPopup::TutorialStep(int dialogsFrom, int step) const {
    if (engine::Prefs::GetInt("dialogs") != dialogsFrom || !TutorialOpen()) return;
    engine::Prefs::SetInt("dialogs", dialogsFrom + 1);
    engine::Prefs::SetInt("stepTutorial", step);
    engine::Log::Warning("stepTutorial " + std::to_string(step));
}

// ---- views ----

const Item* ShopPopup::SlotItem(int inventory, const char* view) const {
    // A null list counts as zero slots. The sign is tested before the cast, because -1 as a size_t
    // would be a huge number.
    const auto& slots = SaveManager::save.inventoryItems;
    const std::size_t count = slots ? slots->size() : 0;
    if (inventory < 0 || static_cast<std::size_t>(inventory) >= count) {
        engine::Log::Error(std::string("ShopPopup.") + view + ": inventory index " + std::to_string(inventory) +
                           " is outside the inventory (" + std::to_string(count) + " slots); nothing opens");
        return nullptr;
    }
    const GameManager::InventoryItem& slot = (*slots)[static_cast<std::size_t>(inventory)];
    const Item* item = InventorySlot::GetItem(slot);
    if (!item)
        engine::Log::Error(std::string("ShopPopup.") + view + ": inventory slot " + std::to_string(inventory) + " holds \"" +
                           slot.name + "\", which is no catalogue item; nothing opens");
    return item;
}

// The shop is passed as a Ref because the routine waits across frames, and the page may be gone
// when it resumes.
engine::Routine ShopPopup::OpenBuy(engine::Ref<ShopUIPage> shop, int stall) {
    ShopUIPage* page = shop.Get();
    if (!page || stall < 0 || static_cast<std::size_t>(stall) >= page->stallItems.size()) co_return;
    const ShopUIPage::StallItem& target = page->stallItems[static_cast<std::size_t>(stall)];
    const Item* item = NibuItemData::GetItem(target.itemNumber);
    if (!item) {
        engine::Log::Error("ShopPopup.OpenBuy: stall " + std::to_string(stall) + " of '" + page->gameObject().name() +
                           "' holds item " + std::to_string(target.itemNumber) + ", which is not in the catalogue");
        co_return;
    }
    // Set before LoadItem, which uses it for the price and the name. The maximum equals the bundle
    // size, so AddQuantity cannot exceed it; a bundleQuantity of 0 counts as 1.
    quantity_ = std::max(1, target.bundleQuantity);
    maxQuantity_ = quantity_;
    LoadItem(*item, false);
    // Cleared before the popup shows, so a purchase made in an earlier view cannot be credited to
    // this stall.
    bought = false;
    ShowPart(sellButton, false);
    ShowPart(openButton, false);
    ShowPart(quantityUI, false);
    ShowPart(recycleButton, false);
    ShowPart(buyButton, true);
    SetVisible(true);
    while (IsVisible())
        co_await engine::NextFrame();
    if (!bought) co_return;
    // Frames have passed since target was taken, so the page and the index are checked again and
    // the stall is looked up afresh rather than through the old reference.
    if (ShopUIPage* after = shop.Get(); after && static_cast<std::size_t>(stall) < after->stallItems.size())
        after->stallItems[static_cast<std::size_t>(stall)].Buy();
}

engine::Routine ShopPopup::OpenDefault(int inventory) {
    // While the controller has pages active, a look at a slot becomes a sale; the outer routine
    // ends when that view does.
    if (PagesOpen()) {
        co_await OpenSell(inventory);
        co_return;
    }
    const Item* item = SlotItem(inventory, "OpenDefault");
    if (!item) co_return;
    quantity_ = 1;
    maxQuantity_ = 1;
    LoadItem(*item, false);
    ShowPart(buyButton, false);
    ShowPart(sellButton, false);
    ShowPart(quantityUI, false);
    // LoadItem switches the price box on, so it has to be hidden after that call.
    ShowPart(priceBox, false);
    ShowPart(recycleButton, false);
    ShowPart(openButton, item->Openable() && !PagesOpen());
    SetVisible(true);
    while (IsVisible())
        co_await engine::NextFrame();
}

engine::Routine ShopPopup::OpenSell(int inventory) {
    const Item* item = SlotItem(inventory, "OpenSell");
    if (!item) co_return;
    // SlotItem has already proved that the list exists and the index is inside it, so neither is
    // tested again.
    const int inSlot = (*SaveManager::save.inventoryItems)[static_cast<std::size_t>(inventory)].quantity;
    quantity_ = 1;
    LoadItem(*item, true);
    // Only a stack gets the quantity controls, and the count is limited to what this one slot
    // holds, even if other slots hold the same item.
    if (inSlot > 1) {
        ShowPart(quantityUI, true);
        SetText(quantityText, std::to_string(quantity_));
        maxQuantity_ = inSlot;
    } else {
        maxQuantity_ = 1;
        ShowPart(quantityUI, false);
    }
    ShowPart(buyButton, false);
    ShowPart(openButton, false);
    ShowPart(recycleButton, false);
    // Key items cannot be sold. This comes after the stack test because it must also hide the
    // quantity controls that test may have shown.
    if (item->keyItem) {
        ShowPart(sellButton, false);
        ShowPart(priceBox, false);
        ShowPart(quantityUI, false);
    } else {
        ShowPart(sellButton, true);
        ShowPart(priceBox, true);
    }
    // Comes last so that recycling replaces the sell button and price chosen above. The quantity
    // controls are left as they are, so part of a stack can be recycled.
    if (item->garbage && recyclingAvailable) {
        ShowPart(priceBox, false);
        ShowPart(sellButton, false);
        ShowPart(recycleButton, true);
    }
    SetVisible(true);
    while (IsVisible())
        co_await engine::NextFrame();
}

// The popup's object is inactive while hidden, so its views run on the UI controller.
void ShopPopup::StartDefault(int inventory) {
    if (UIController* ui = UIController::instance) ui->StartRoutine(OpenDefault(inventory));
}

void ShopPopup::StartSell(int inventory) {
    if (UIController* ui = UIController::instance) ui->StartRoutine(OpenSell(inventory));
}

void ShopPopup::LoadItem(const Item& item, bool sell) {
    // The popup keeps its own item, so the buttons do not depend on the slot or stall it came
    // from.
    currentItem_ = item;
    if (engine::Image* icon = itemIcon.Get()) icon->sprite = item.icon().path;
    std::string name = item.name.Get();
    SetText(descriptionText, item.description.Get());
    ShowPart(priceBox, true);
    if (engine::Text* description = descriptionText.Get()) {
        using L = LocalisationHelper::Language;
        // The label keeps its spacing between openings, so the default case must set a value too;
        // otherwise the spacing of a previously chosen language would remain.
        switch (LocalisationHelper::language) {
        case L::RU:
        case L::KOR:
            description->lineSpacing = 1.25f;
            break;
        case L::JPN:
            description->lineSpacing = 1.06f;
            break;
        case L::CNTaiwan:
            description->lineSpacing = 1.1f;
            break;
        default:
            description->lineSpacing = 1.35f;
            break;
        }
    }
    // A sale starts with the pay for one unit, half the price rounded down: 25 shows 12. A
    // purchase shows the total for quantity_, and a bundle of 3 adds " (3)" to the name.
    if (sell) {
        SetText(price, std::to_string(item.price / 2));
    } else {
        SetText(price, std::to_string(GameManager::CarrotTotal(item.price, quantity_)));
        if (quantity_ > 1) name += " (" + std::to_string(quantity_) + ")";
    }
    // Starts again from the plain name, which drops any bundle suffix, and adds a smaller line
    // with an expiry time one month after the save's vipDateTime.
    if (item.GetNum() == kMoonCardItem) {
        name = item.name.Get() +
               " <size=45>过期时间:" + SaveManager::save.vipDateTime.AddMonths(1).Format("yyyy-MM-dd HH:mm:ss") + "</size>";
    }
    SetText(itemName, name);
}

void ShopPopup::ShowSellTotal() {
    SetText(quantityText, std::to_string(quantity_));
    // The price is halved before the quantity is applied, as in Sell, so the label agrees with the
    // pay: a price of 25 passes 12 as the unit. No loaded item gives a unit of 0.
    const int unit = currentItem_ ? currentItem_->price / 2 : 0;
    SetText(price, std::to_string(GameManager::CarrotTotal(unit, quantity_)));
}

void ShopPopup::AddQuantity() {
    // Stops at the view's maximum: with a stack of 3 the count stays at 3. The inner max keeps the
    // limit at 1 or more.
    quantity_ = std::min(quantity_ + 1, std::max(1, maxQuantity_));
    ShowSellTotal();
}

void ShopPopup::SubtractQuantity() {
    quantity_ = std::max(quantity_ - 1, 1);
    ShowSellTotal();
}

// ---- trades ----

void ShopPopup::RefreshInventory() const {
    // The carrot labels follow Save.carrots; the inventory page's grid follows the list.
    if (GameManager* gm = GameManager::instance) gm->AddCarrots(0);
    if (ItemDisplay* page = InventoryPage()) {
        page->UpdateCarrots();
        page->itemScroll.Check();
    }
}

void ShopPopup::Buy() {
    if (!currentItem_) return;
    // A local copy, because the item is still needed after the listeners and Close have run, and a
    // listener could load another one.
    const Item item = *currentItem_;
    const int total = GameManager::CarrotTotal(item.price, quantity_);
    // Nothing is bought and this popup stays open. The tutorial step here moves "dialogs" from 6
    // to 7, so a later Close no longer matches and does not record its own step.
    if (SaveManager::save.carrots < total) {
        if (UIController* ui = UIController::instance; ui && ui->cashShopManager) ui->cashShopManager->Open();
        TutorialStep(6, 93);
        engine::Log::Info("ShopPopup.Buy: " + std::to_string(total) + " carrots needed for " + item.name.EN + ", " +
                          std::to_string(SaveManager::save.carrots) + " held; the cash shop opens");
        return;
    }
    // Leaves "dialogs" at 6; the Close further down is what moves it on.
    if (engine::Prefs::GetInt("dialogs") == 6 && TutorialOpen()) {
        engine::Prefs::SetInt("stepTutorial", 92);
        engine::Log::Warning("stepTutorial 92");
    }
    for (int i = 0; i < quantity_; ++i)
        SaveManager::AddInventoryItem(item);
    if (GameManager* gm = GameManager::instance) {
        gm->UseCarrots(total);
    } else {
        SaveManager::save.carrots = std::max(0, SaveManager::save.carrots - total);
    }
    // Buying the tutorial's item at progress 4 or lower makes the back button usable again and
    // opens the info popup.
    if (item.name.EN == kTutorialItem && SaveManager::save.tutorialProgress <= 4) {
        analytics::TutorialStep(9, "Tutorial");
        engine::Log::Warning("TUTORIAL_9");
        if (UIController* ui = UIController::instance) {
            if (ui->backButton) ui->backButton->interactable = true;
            if (ui->info) ui->info->Open();
        }
    }
    // Must come before Close: OpenBuy resumes once the popup is hidden and reads this flag to
    // decide whether to inform the stall.
    bought = true;
    onBought.Invoke(item);
    Close();
    RefreshInventory();
    analytics::ItemAcquired("soft", "store", item.price, item.name.EN, SaveManager::save.carrots);
    engine::Log::Info("item acquired: " + item.name.EN + " x" + std::to_string(quantity_) + " for " + std::to_string(total) +
                      " carrots (store), balance " + std::to_string(SaveManager::save.carrots));
}

void ShopPopup::Sell() {
    if (!currentItem_) return;
    const Item item = *currentItem_;
    const int pay = GameManager::CarrotTotal(quantity_, item.price / 2);
    SaveManager::RemoveInventoryItem(item, quantity_);
    if (GameManager* gm = GameManager::instance) {
        gm->AddCarrots(pay);
    } else {
        // Without a game manager the pay goes straight into the save. The sum is made in long long
        // and capped, since an int addition near the limit would overflow.
        SaveManager::save.carrots = static_cast<int>(
            std::min<long long>(static_cast<long long>(SaveManager::save.carrots) + pay, std::numeric_limits<int>::max()));
    }
    RefreshInventory();
    onSold.Invoke(item);
    Close();
}

void ShopPopup::Recycle() {
    if (!currentItem_) return;
    const Item item = *currentItem_;
    SaveManager::RemoveInventoryItem(item, quantity_);
    // Recycling gives one recyclable per unit and no carrots, so a quantity of 3 adds 3. The sum
    // is capped at the int limit as in Sell.
    SaveManager::save.recyclables = static_cast<int>(
        std::min<long long>(static_cast<long long>(SaveManager::save.recyclables) + quantity_, std::numeric_limits<int>::max()));
    // No carrots changed hands, so only the slots are set up again, without RefreshInventory.
    if (ItemDisplay* page = InventoryPage()) page->itemScroll.SetupSlots();
    onRecycled.Invoke(item);
    Close();
}

void ShopPopup::OpenItem() {
    if (!currentItem_) return;
    const Item item = *currentItem_;
    // The item's event runs before the item is used up. Only a usableItem loses a unit; anything
    // else stays in the inventory and can be opened again.
    if (const engine::Event* open = item.OpenEvent()) open->Invoke();
    if (item.usableItem) SaveManager::RemoveInventoryItem(item, 1);
    Close();
}

void ShopPopup::Close() {
    SetVisible(false);
    // Input and alpha are cut at once rather than faded, because Update does not run on the
    // inactive object.
    if (engine::CanvasGroup* g = group.Get()) {
        g->interactable = false;
        g->blocksRaycasts = false;
        g->alpha = 0.f;
    }
    // The button returns only if this popup hid it. It has to happen here as well, since Update
    // may not get another frame to do it.
    if (UIController* ui = UIController::instance; backHidden_ && ui && ui->backButton)
        ui->backButton->gameObject().SetActive(true);
    backHidden_ = false;
    // Closing before any item was loaded leaves the tutorial where it is.
    if (currentItem_) TutorialStep(6, 91);
}

// ---- frame ----

void ShopPopup::Update() {
    const bool shown = IsVisible();
    if (engine::CanvasGroup* g = group.Get()) {
        g->interactable = shown;
        g->blocksRaycasts = shown;
        // The share of the remaining distance covered this frame. The clamp stops a long frame
        // from overshooting: a share of 0.25 takes alpha from 0 to 0.25, then to 0.4375.
        const float t = std::clamp(engine::Time::deltaTime() * kFadeRate, 0.f, 1.f);
        g->alpha += ((shown ? 1.f : 0.f) - g->alpha) * t;
    }
    UIController* ui = UIController::instance;
    const ItemDisplay* inventory = InventoryPage();
    // The button is touched only while the inventory page is visible. backHidden_ records that
    // this popup hid it, so a button that was already hidden is not switched on.
    if (ui && ui->backButton && inventory && inventory->IsVisible()) {
        engine::GameObject& back = ui->backButton->gameObject();
        if (shown && back.activeSelf()) {
            back.SetActive(false);
            backHidden_ = true;
        } else if (!shown && backHidden_) {
            back.SetActive(true);
            backHidden_ = false;
        }
    }
    // Measured again each frame, so the height follows a new description without the views having
    // to ask for it.
    if (engine::RectTransform* size = popupSize.Get()) size->sizeDelta.y = PopupHeight();
}

int ShopPopup::DescriptionLines() const {
    const engine::Text* text = descriptionText.Get();
    // A missing label counts as one line, so PopupHeight still has a usable value.
    return text ? text->LineCount() : 1;
}

float ShopPopup::PopupHeight() const {
    return static_cast<float>(DescriptionLines()) * kLineHeight + kBaseHeight;
}
