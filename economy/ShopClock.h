#pragma once
// A clock face on a shop: minute and hour hands follow the game clock; the shop hand marks, on the
// 12-hour dial, when the shop's stock changes (two hours after its last deal). The shop hand is
// set once, after the first frame, from the shop's record, and not moved again.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Routine.h"

class ShopUIPage;
namespace engine {
class Image;
}

class ShopClock : public engine::Behaviour {
  public:
    engine::Ref<ShopUIPage> shop;
    engine::Ref<engine::Image> minuteHand;
    engine::Ref<engine::Image> hourHand;
    engine::Ref<engine::Image> shopHand;

    template <class V> void Reflect(V& v) {
        v.Field("shop", shop);
        v.Field("minuteHand", minuteHand);
        v.Field("hourHand", hourHand);
        v.Field("shopHand", shopHand);
    }

    void Start() override;
    void FixedUpdate() override;

  private:
    engine::Routine SetShopHand();
};
