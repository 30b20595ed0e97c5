#pragma once
// The cash shop's page: the moon-club membership test that activities and conditions ask.
// No page, products or purchases.

#include "platform/Component.h"

class CashShopUIPage : public engine::Behaviour {
  public:
    static constexpr int kClubMoonItem = 159; ///< the moon-club membership item

    /// True while the moon-club membership item is in the inventory.
    static bool IsClubMoonSubscribed();
};
