#pragma once
// The shared item popup (UIController.itemPopup): one view per item interaction outside the world:
// buying from a shop stall, selling or recycling an inventory item while a page is open, and the
// information view of an inventory item with its open action. Hidden until a view opens it; each
// view's routine runs until it hides again. Shop pages listen to its purchase, sale and recycling
// events. The back key closes it first.

#include "core/Item.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Routine.h"
#include "ui/UIPage.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Item;
class ShopUIPage;
namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class GameObject;
} // namespace engine

class ShopPopup : public UIPage {
  public:
    /// Handlers taking the item concerned, each tagged with its owner so the owner can leave.
    class ItemEvent {
      public:
        void AddListener(const void* owner, std::function<void(const Item&)> handler) {
            handlers_.emplace_back(owner, std::move(handler));
        }
        void RemoveListener(const void* owner) {
            std::erase_if(handlers_, [&](const auto& h) { return h.first == owner; });
        }
        void Invoke(const Item& item) const {
            const auto copy = handlers_; // a handler may leave while it runs
            for (const auto& h : copy)
                h.second(item);
        }
        std::size_t size() const { return handlers_.size(); }

      private:
        std::vector<std::pair<const void*, std::function<void(const Item&)>>> handlers_;
    };

    static constexpr float kFadeRate = 15.f;
    static constexpr float kLineHeight = 85.f; ///< popup height per description line
    static constexpr float kBaseHeight = 260.f;
    static constexpr const char* kTutorialItem = "Zurid Izuded";

    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::RectTransform> popupSize;
    engine::Ref<engine::Image> itemIcon;
    engine::Ref<engine::Text> itemName;
    engine::Ref<engine::GameObject> priceBox;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::GameObject> sellButton;
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::GameObject> openButton;
    engine::Ref<engine::GameObject> recycleButton;
    engine::Ref<engine::GameObject> quantityUI;
    engine::Ref<engine::Text> quantityText;
    bool bought = false;

    static bool recyclingAvailable; ///< true while the recycling shop is open

    ItemEvent onBought;
    ItemEvent onSold;
    ItemEvent onRecycled;

    template <class V> void Reflect(V& v) {
        UIPage::Reflect(v);
        v.Field("group", group);
        v.Field("popupSize", popupSize);
        v.Field("itemIcon", itemIcon);
        v.Field("itemName", itemName);
        v.Field("priceBox", priceBox);
        v.Field("price", price);
        v.Field("descriptionText", descriptionText);
        v.Field("sellButton", sellButton);
        v.Field("buyButton", buyButton);
        v.Field("openButton", openButton);
        v.Field("recycleButton", recycleButton);
        v.Field("quantityUI", quantityUI);
        v.Field("quantityText", quantityText);
        v.Field("bought", bought);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Close", &ShopPopup::Close);
        m.Method("Buy", &ShopPopup::Buy);
        m.Method("Sell", &ShopPopup::Sell);
        m.Method("Recycle", &ShopPopup::Recycle);
        m.Method("OpenItem", &ShopPopup::OpenItem);
        m.Method("AddQuantity", &ShopPopup::AddQuantity);
        m.Method("SubtractQuantity", &ShopPopup::SubtractQuantity);
        m.Method("OpenDefault", &ShopPopup::StartDefault);
        m.Method("OpenSell", &ShopPopup::StartSell);
    }

    /// The buy view of a shop's stall; after it closes a purchase marks the stall bought.
    engine::Routine OpenBuy(engine::Ref<ShopUIPage> shop, int stall);
    /// The information view of inventory slot `inventory`; the sale view while a page is open.
    engine::Routine OpenDefault(int inventory);
    /// The sale (or recycling) view of inventory slot `inventory`.
    engine::Routine OpenSell(int inventory);
    /// OpenDefault / OpenSell started on the popup (scene buttons and `call`).
    void StartDefault(int inventory);
    void StartSell(int inventory);

    void Buy();
    void Sell();
    void Recycle();
    void OpenItem();
    void AddQuantity();
    void SubtractQuantity();
    /// Hides the popup (the UI controller calls it when pages close).
    void Close() override;
    /// Icon, name, description and price for buying or (sell) selling.
    void LoadItem(const Item& item, bool sell);

    const Item* CurrentItem() const { return currentItem_ ? &*currentItem_ : nullptr; }
    int Quantity() const { return quantity_; }
    int MaxQuantity() const { return maxQuantity_; }
    /// The views' buttons and price box as shown now (the object's own active flag).
    static bool Shown(const engine::Ref<engine::GameObject>& part);
    /// The lines the description label's text takes in its rect (1 without a label).
    int DescriptionLines() const;
    /// lines x 85 + 260.
    float PopupHeight() const;

    void Update() override;

  private:
    /// The slot's item, or null with the bad index or unknown name logged (`view` names the caller).
    const Item* SlotItem(int inventory, const char* view) const;
    void ShowPart(const engine::Ref<engine::GameObject>& part, bool shown) const;
    void ShowSellTotal();
    void TutorialStep(int dialogsFrom, int step) const;
    void RefreshInventory() const;

    std::optional<Item> currentItem_;
    int quantity_ = 1;
    int maxQuantity_ = 1;
    bool backHidden_ = false;
};
