#pragma once
// The cash shop's page: a UIPage the back key closes directly (by its own Close, without a fade),
// and the moon-club membership test that activities and conditions ask. It shows and hides; no
// products, store listener or purchases.

#include "ui/UIPage.h"

class CashShopUIPage : public UIPage {
  public:
    template <class V> void Reflect(V& v) { UIPage::Reflect(v); }

    /// True while the moon-club membership item is in the inventory.
    static bool IsClubMoonSubscribed();
};
