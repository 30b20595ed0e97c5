/*
 * Turns clock hands by negative angles, so that they run clockwise; two follow the game time, the
 * third is placed once from the shop's record.
 */
#include "economy/ShopClock.h"

#include "core/GameManager.h"
#include "economy/ShopUIPage.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/UI.h"

NIBU_COMPONENT(ShopClock);

namespace {

void Turn(const engine::Ref<engine::Image>& hand, float degrees) {
    if (engine::Image* h = hand.Get()) h->gameObject().transform().SetLocalRotationZ(degrees);
}

} // namespace

void ShopClock::Start() {
    StartRoutine(SetShopHand());
}

void ShopClock::FixedUpdate() {
    const engine::DateTime now = GameManager::CurrentTime();
    Turn(minuteHand, -(static_cast<float>(now.Minute()) / 60.f * 360.f));
    // Hours past noon simply go round again: 15.5 gives -465 degrees, which reads as half past
    // three.
    Turn(hourHand, -(static_cast<float>(now.TimeOfDay().TotalHours()) / 12.f * 360.f));
}

engine::Routine ShopClock::SetShopHand() {
    co_await engine::EndOfFrame();
    const ShopUIPage* page = shop.Get();
    const ShopUIPage::ShopSave* record = page ? page->GetSave() : nullptr;
    if (!record) co_return;
    // The sum may pass midnight: 23 becomes 25, or -750 degrees, which points at one.
    const double next = record->lastRolled().TimeOfDay().TotalHours() + ShopUIPage::kStockHours;
    Turn(shopHand, -static_cast<float>(next / 12.0 * 360.0));
}
