/*
 * Describes the open shops and the item popup as text, and logs what changed in them between
 * looks. The section reads the live pages and their stalls, while the watch reads the shop records
 * in the save, so it also reports on shops whose page is not open. Both take the popup from the UI
 * controller and name its view with the same helper. The watch holds copies of what it last saw
 * and replaces them at the end of each look; its first look mostly sets this baseline.
 */
#include "host/ScreenShops.h"

#include "core/GameManagerSave.h"
#include "core/Item.h"
#include "core/NibuItemData.h"
#include "core/SaveManager.h"
#include "economy/ShopUIPage.h"
#include "economy/YorisShop.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/UI.h"
#include "ui/ShopPopup.h"
#include "ui/UIController.h"

#include <cmath>
#include <map>
#include <sstream>

namespace host {

namespace {

// Zero or less marks an empty stall. A number without item data still gives a usable name: 12
// becomes "item 12".
std::string ItemName(int num) {
    if (num <= 0) return "(empty)";
    const Item* item = NibuItemData::GetItem(num);
    return item ? item->name.EN : "item " + std::to_string(num);
}

std::string Label(const engine::Ref<engine::Text>& text) {
    const engine::Text* t = text.Get();
    return t ? t->text : std::string();
}

const ShopPopup* Popup() {
    const UIController* ui = UIController::instance;
    return ui ? ui->itemPopup.Get() : nullptr;
}

// The order decides when several buttons are shown: buy wins over recycle, and recycle over sell.
// "info" is what remains when none of the three is up.
std::string PopupView(const ShopPopup& popup) {
    if (ShopPopup::Shown(popup.buyButton)) return "buy";
    if (ShopPopup::Shown(popup.recycleButton)) return "recycle";
    if (ShopPopup::Shown(popup.sellButton)) return "sell";
    return "info";
}

// A missing list and an empty one both give "(no stalls)". A list with one item and then 0 gives
// "NAME, (empty)", so positions still match stall numbers.
std::string StockText(const ShopUIPage::ShopSave& record) {
    std::string text;
    const std::size_t n = record.shopItems ? record.shopItems->size() : 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i) text += ", ";
        text += ItemName((*record.shopItems)[i]);
    }
    return text.empty() ? "(no stalls)" : text;
}

// Compares the save and the popup with copies from the previous look. The copies must be updated
// after the comparisons, or no change would be seen.
class Watch {
  public:
    void operator()(std::vector<std::string>& lines) {
        const GameManager::Save& save = SaveManager::save;
        // Built anew on each look, so a shop that leaves the save is forgotten and counts as newly
        // dealt if it returns.
        std::map<std::string, float> rolled;
        std::map<std::string, std::vector<bool>> sold;
        if (save.shopSaveStates) {
            for (const ShopUIPage::ShopSave& record : *save.shopSaveStates) {
                rolled[record.shopName] = record.lastRolledOA;
                // A record without a bought list is treated as having nothing sold.
                sold[record.shopName] = record.itemBought.value_or(std::vector<bool>{});
                const auto was = rolled_.find(record.shopName);
                // The roll time serves as the stock's identity. It is copied and never
                // recalculated here, so exact float comparison works. A new time means new stock,
                // and the `continue` keeps old sold flags from being compared with it.
                if (was == rolled_.end() || was->second != record.lastRolledOA) {
                    lines.push_back(std::string(have_ ? "deal " : "stock ") + record.shopName + ": " + StockText(record));
                    continue;
                }
                const std::vector<bool>& before = sold_[record.shopName];
                const std::vector<bool>& now = sold[record.shopName];
                for (std::size_t i = 0; i < now.size(); ++i) {
                    // A stall beyond the end of the earlier list counts as unsold before: going
                    // from [true] to [true, true] reports stall 1 only.
                    if (now[i] && (i >= before.size() || !before[i])) {
                        // The two lists may differ in length; a sold index without an item number
                        // becomes 0 and prints as "(empty)".
                        const int num = record.shopItems && i < record.shopItems->size() ? (*record.shopItems)[i] : 0;
                        lines.push_back("sold " + record.shopName + " stall " + std::to_string(i) + ": " + ItemName(num));
                    }
                }
            }
        }
        std::string popup;
        if (const ShopPopup* p = Popup(); p && p->IsVisible() && p->CurrentItem())
            popup = p->CurrentItem()->name.EN + " (" + PopupView(*p) + ")";
        // The text holds both item and view, so switching from buy to sell on one item gives a new
        // line. On the first look an open popup is reported, but "popup closed" is not.
        if (popup != popup_ && (have_ || !popup.empty())) lines.push_back(popup.empty() ? "popup closed" : "popup " + popup);
        // Waits for a second look, as the initial 0 in `recyclables_` is not a count that was ever
        // observed.
        if (have_ && save.recyclables != recyclables_)
            lines.push_back("recyclables " + std::to_string(recyclables_) + " -> " + std::to_string(save.recyclables));
        have_ = true;
        rolled_ = std::move(rolled);
        sold_ = std::move(sold);
        popup_ = std::move(popup);
        recyclables_ = save.recyclables;
    }

  private:
    bool have_ = false;
    std::map<std::string, float> rolled_;
    std::map<std::string, std::vector<bool>> sold_;
    std::string popup_;
    int recyclables_ = 0;
};

} // namespace

std::string ShopsSection() {
    std::ostringstream s;
    for (const ShopUIPage* shop : engine::Object::FindObjectsOfType<ShopUIPage>(true)) {
        if (!shop->IsVisible()) continue;
        s << "  shop " << shop->gameObject().name();
        if (const ShopUIPage::ShopSave* record = shop->GetSave()) {
            // Cuts the age to whole minutes before splitting it: 135.9 minutes becomes 135,
            // printed as "2h 15m".
            const long long minutes =
                static_cast<long long>(std::trunc((engine::Clock::Now() - record->lastRolled()).TotalMinutes()));
            s << " (dealt " << minutes / 60 << "h " << minutes % 60 << "m ago)";
        }
        if (const YorisShop* lock = shop->gameObject().GetComponent<YorisShop>(); lock && lock->Locked()) s << ", locked";
        s << "\n";
        for (std::size_t i = 0; i < shop->stallItems.size(); ++i) {
            const ShopUIPage::StallItem& stall = shop->stallItems[i];
            s << "    stall " << i << ": " << ItemName(stall.itemNumber);
            // An empty stall ends after its name, so no price or sale state is printed for it.
            if (stall.itemNumber > 0) {
                s << ", price " << Label(stall.priceTag);
                if (stall.bundleQuantity > 1) s << ", bundle of " << stall.bundleQuantity;
                const engine::GameObject* soldIcon = stall.soldIcon.Get();
                s << ((soldIcon && soldIcon->activeSelf()) ? ", sold" : ", for sale");
            }
            s << "\n";
        }
    }
    if (const ShopPopup* popup = Popup(); popup && popup->IsVisible() && popup->CurrentItem()) {
        s << "  item popup: " << Label(popup->itemName) << " (" << PopupView(*popup) << ")";
        if (popup->priceBox && popup->priceBox->activeSelf()) s << ", price " << Label(popup->price);
        std::string buttons;
        const std::pair<const char*, const engine::Ref<engine::GameObject>*> parts[] = {{"buy", &popup->buyButton},
                                                                                        {"sell", &popup->sellButton},
                                                                                        {"recycle", &popup->recycleButton},
                                                                                        {"open", &popup->openButton}};
        // Lists the shown buttons in table order with single spaces between them, such as "[buy
        // open]".
        for (const auto& [name, part] : parts)
            if (ShopPopup::Shown(*part)) buttons += buttons.empty() ? name : std::string(" ") + name;
        s << ", buttons [" << buttons << "]";
        if (ShopPopup::Shown(popup->quantityUI)) s << ", quantity " << popup->Quantity() << " of " << popup->MaxQuantity();
        s << "\n";
    }
    return s.str();
}

// Each call wraps a new Watch, so its first look takes a new baseline.
EventWatch ShopsWatch() {
    return EventWatch(Watch());
}

} // namespace host
