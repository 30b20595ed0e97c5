#pragma once
// The recycling shop: a shop page whose extra stock unlocks by the number of items recycled
// (Save.recyclables). Each recycle entry's bulb lights once its threshold is met; a bar shows the
// way from the last threshold passed to the next on the trash slider. While it is open the item
// popup offers recycling.

#include "economy/ShopUIPage.h"

namespace engine {
class Slider;
}

class BeaverShop : public ShopUIPage {
  public:
    /// A catalogue entry that needs `recyclablesRequired` items recycled.
    struct RecycleShopItem : ShopUIPage::ShopItem {
        static constexpr engine::RecordInfo kRecord{"BeaverShop+RecycleShopItem"};
        int recyclablesRequired = 0;
        engine::Ref<engine::GameObject> lightBulb;

        /// Below the threshold: the bulb off and not viable; else the bulb on and the shop-item test.
        bool CheckViable() const override;

        template <class V> void Reflect(V& v) {
            ShopUIPage::ShopItem::Reflect(v);
            v.Field("recyclablesRequired", recyclablesRequired);
            v.Field("lightBulb", lightBulb);
        }
    };

    static constexpr int kNoHigherTier = 4000000;
    static constexpr float kSliderRate = 5.f;

    engine::Ref<engine::Slider> trashSlider;
    engine::Ref<engine::Image> sliderGlow;
    std::vector<RecycleShopItem> recycleShopItems;

    template <class V> void Reflect(V& v) {
        ShopUIPage::Reflect(v);
        v.Field("trashSlider", trashSlider);
        v.Field("sliderGlow", sliderGlow);
        v.Field("recycleShopItems", recycleShopItems);
    }
    template <class M> static void ReflectMethods(M& m) { ShopUIPage::ReflectMethods(m); }

    void Open() override;
    void Close() override;
    void UIUpdate() override;
    void BoughtItem(int itemNum) override;
    void OnRecycled(const Item& item) override;
    bool CheckItemViable(int itemNum) const override;

    /// Where the slider heads for `recyclables` between these tiers: 1 past the top tier and where
    /// the two tiers around it are equal.
    static float SliderTarget(int recyclables, const std::vector<RecycleShopItem>& tiers);

  private:
    void LightBulbs() const;
};
