#pragma once
// An item shop's page (one per stall shop; base of BeaverShop). Its stalls show stock dealt at
// random from its catalogue and kept for two hours in the shop's save record; a stall's button
// opens the shared item popup (UIController.itemPopup) to buy. Opened from world icons and scene
// buttons; while open the HUD is hidden, the inventory page is open beside it and the popup's
// purchase, sale and recycling events call this page.

#include "core/CustomDialogueCondition.h"
#include "core/GameManager.h"
#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Routine.h"
#include "ui/UIPage.h"

#include <optional>
#include <string>
#include <vector>

class Item;
class ShopPopup;
namespace engine {
class Button;
class Image;
class Text;
class GameObject;
} // namespace engine

class ShopUIPage : public UIPage {
  public:
    /// The stock of one shop (element of Save.shopSaveStates).
    struct ShopSave {
        static constexpr engine::RecordInfo kRecord{"ShopUIPage+ShopSave"};
        std::string shopName;
        std::optional<std::vector<int>> shopItems;   ///< item number per stall, 0 empty
        std::optional<std::vector<bool>> itemBought; ///< sold flag per stall
        float lastRolledOA = 0;                      ///< OA date of the last deal

        /// The last deal as a date-time (to 1/256 day: it lives in a float).
        engine::DateTime lastRolled() const { return engine::DateTime::FromOADateFloat(lastRolledOA); }
        void SetLastRolled(engine::DateTime when) { lastRolledOA = when.ToOADateFloat(); }

        template <class V> void Reflect(V& v) {
            v.Field("shopName", shopName);
            v.Field("shopItems", shopItems);
            v.Field("itemBought", itemBought);
            v.Field("lastRolledOA", lastRolledOA);
        }
    };

    /// One catalogue entry (scene data).
    struct ShopItem {
        static constexpr engine::RecordInfo kRecord{"ShopUIPage+ShopItem"};
        int itemNumber = 0;
        int quantity = 0; ///< bundle size; above 1 the stall sells a bundle
        std::vector<GameManager::DateRange> dateRanges;
        std::vector<CustomDialogueCondition> customConditions;
        engine::Event buyEvent; ///< run when the stall is bought
        bool forceAvail = false;

        virtual ~ShopItem() = default;
        /// forceAvail; else a date range holding the game clock (when there are any), every
        /// condition, and then a usable item, or any other item not owned.
        virtual bool CheckViable() const;

        template <class V> void Reflect(V& v) {
            v.Field("itemNumber", itemNumber);
            v.Field("quantity", quantity);
            v.Field("dateRanges", dateRanges);
            v.Field("customConditions", customConditions);
            v.Field("buyEvent", buyEvent);
            v.Field("forceAvail", forceAvail);
        }
    };

    /// One stall of the page.
    struct StallItem {
        static constexpr engine::RecordInfo kRecord{"ShopUIPage+StallItem"};
        engine::Ref<engine::Button> itemButton; ///< its Image shows the icon
        engine::Ref<engine::GameObject> soldIcon;
        engine::Ref<engine::Text> priceTag;
        int itemNumber = 0;
        engine::Ref<engine::Image> bundleBacking; ///< may be absent
        engine::Ref<engine::Text> bundleNumber;
        bool loaded = false;
        bool sold = false;
        int bundleQuantity = 1;

        /// Shows `item` (catalogue number `itemNum`) for sale on `owner`'s stall.
        void LoadItem(const Item& item, int itemNum, ShopUIPage& owner, bool isSold);
        /// No item: transparent, non-interactable, no price, the sold icon shown.
        void Empty(ShopUIPage& owner);
        /// Sold, or owned and neither usable nor garbage: shown sold (and the page's flags copied
        /// into its record); otherwise buyable.
        void Check();
        /// After a purchase in the popup: the page's BoughtItem, then sold.
        void Buy();
        ShopUIPage* Shop() const { return shop_.Get(); }

        template <class V> void Reflect(V& v) {
            v.Field("itemButton", itemButton);
            v.Field("soldIcon", soldIcon);
            v.Field("priceTag", priceTag);
            v.Field("itemNumber", itemNumber);
            v.Field("bundleBacking", bundleBacking);
            v.Field("bundleNumber", bundleNumber);
            v.Field("loaded", loaded);
            v.Field("sold", sold);
            v.Field("bundleQuantity", bundleQuantity);
        }

      private:
        engine::Ref<ShopUIPage> shop_;
    };

    /// Stock is kept this many whole hours after a deal.
    static constexpr int kStockHours = 2;
    static constexpr const char* kFirstShop = "Zuvi's Shop";
    static constexpr int kFirstShopKeyItem = 5; ///< owning it skips the first shop's lock

    std::vector<StallItem> stallItems; ///< in deal order
    std::vector<ShopItem> shopItems;   ///< the catalogue
    engine::Event openShopEvent;       ///< run on each opening
    std::string isfirst;               ///< preference "first" as last read

    template <class V> void Reflect(V& v) {
        UIPage::Reflect(v);
        v.Field("stallItems", stallItems);
        v.Field("shopItems", shopItems);
        v.Field("openShopEvent", openShopEvent);
        v.Field("isfirst", isfirst);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Open", &ShopUIPage::Open);
        m.Method("Close", &ShopUIPage::Close);
        m.Method("OpenDelay", &UIPage::OpenDelay);
        m.Method("BuyItem", &ShopUIPage::BuyItem);
        m.Method("RetryInitShop", &ShopUIPage::RetryInitShop);
        m.Method("PrintViable", &ShopUIPage::PrintViable);
    }

    void Open() override;
    void Close() override;
    virtual void BoughtItem(int itemNum);
    virtual void OnBought(const Item& item);
    virtual void OnSold(const Item& item);
    virtual void OnRecycled(const Item& item);
    /// Some catalogue entry numbered `itemNum` passes its CheckViable.
    virtual bool CheckItemViable(int itemNum) const;

    /// A stall's button: the tutorial step, then the popup's buy view for a stall holding an item.
    void BuyItem(int stall);
    /// Deals anew whatever the record says.
    void RetryInitShop();
    /// Logs the number of every viable catalogue entry.
    void PrintViable() const;

    /// Loads the record when it is under two hours old, else deals.
    void InitShop();
    /// This page's record in Save.shopSaveStates; null when none.
    ShopSave* GetSave() const;
    /// Copies the stalls' sold flags into the record (nothing without one).
    void SaveItems();

  protected:
    void RunBuyEvent(const std::vector<ShopItem>& entries, int itemNum) const;

  private:
    void Deal(bool logIcons);
    void Load(const ShopSave& record);
    void StoreRecord();
    ShopPopup* Popup() const;
};
