/*
 * Runs a shop page that adds items unlocked by the saved recyclables count to those ShopUIPage
 * handles. Opening the page and recycling an item refresh the bulbs that show which tiers are
 * reached. UIUpdate eases the slider towards its target and fades the glow that recycling lights.
 */
#include "economy/BeaverShop.h"

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "ui/ShopPopup.h"

#include <algorithm>

NIBU_COMPONENT(BeaverShop);

// Also sets the bulb, from the count alone, so it can be lit while ShopItem's own check still
// fails. LightBulbs calls this just for that effect.
bool BeaverShop::RecycleShopItem::CheckViable() const {
    const bool met = SaveManager::save.recyclables >= recyclablesRequired;
    if (engine::GameObject* bulb = lightBulb.Get()) bulb->SetActive(met);
    return met && ShopItem::CheckViable();
}

void BeaverShop::LightBulbs() const {
    for (const RecycleShopItem& entry : recycleShopItems)
        entry.CheckViable();
}

void BeaverShop::Open() {
    ShopUIPage::Open();
    LightBulbs();
    ShopPopup::recyclingAvailable = true;
}

void BeaverShop::Close() {
    ShopUIPage::Close();
    ShopPopup::recyclingAvailable = false;
}

bool BeaverShop::CheckItemViable(int itemNum) const {
    if (ShopUIPage::CheckItemViable(itemNum)) return true;
    return std::any_of(recycleShopItems.begin(), recycleShopItems.end(),
                       [&](const RecycleShopItem& entry) { return entry.itemNumber == itemNum && entry.CheckViable(); });
}

// A matching recycling entry takes the purchase, and the base page is then not told.
void BeaverShop::BoughtItem(int itemNum) {
    for (const RecycleShopItem& entry : recycleShopItems) {
        if (entry.itemNumber != itemNum) continue;
        entry.buyEvent.Invoke();
        return;
    }
    ShopUIPage::BoughtItem(itemNum);
}

void BeaverShop::OnRecycled(const Item&) {
    if (engine::Image* glow = sliderGlow.Get()) glow->color.a = 0.75f;
    LightBulbs();
}

// Progress between the two tiers around the count; the tiers need no sorting. With tiers 10 and
// 30, a count of 15 gives 5 / 20 = 0.25, exactly 10 gives 1, and 11 starts again at 0.05.
float BeaverShop::SliderTarget(int recyclables, const std::vector<RecycleShopItem>& tiers) {
    int lo = 0;
    int hi = kNoHigherTier;
    for (const RecycleShopItem& tier : tiers) {
        if (tier.recyclablesRequired < recyclables) lo = std::max(lo, tier.recyclablesRequired);
        if (tier.recyclablesRequired >= recyclables) hi = std::min(hi, tier.recyclablesRequired);
    }
    if (hi == kNoHigherTier) return 1.f;
    // Equal tiers leave nothing to cross: read them as full rather than 0 / 0.
    if (hi <= lo) return 1.f;
    return static_cast<float>(static_cast<double>(recyclables - lo) / static_cast<double>(hi - lo));
}

void BeaverShop::UIUpdate() {
    ShopUIPage::UIUpdate();
    // Capped at 1 so that a long frame lands on the target instead of overshooting.
    const float t = std::clamp(engine::Time::deltaTime() * kSliderRate, 0.f, 1.f);
    if (engine::Slider* slider = trashSlider.Get()) {
        const float target = SliderTarget(SaveManager::save.recyclables, recycleShopItems);
        slider->SetValue(slider->value() + (target - slider->value()) * t);
    }
    if (engine::Image* glow = sliderGlow.Get()) glow->color.a += (0.f - glow->color.a) * t;
}
