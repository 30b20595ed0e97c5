#pragma once
// The shared item popup: a won or bought item's picture, name and notice over every other page.
// The back key closes it first. It shows and hides; it shows no item and grants nothing.

#include "ui/UIPage.h"

class ShopPopup : public UIPage {
  public:
    template <class V> void Reflect(V& v) { UIPage::Reflect(v); }
};
