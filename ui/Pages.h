#pragma once
// Global pages the UI controller holds beside the small popups (ui/ExitPopup.h, ui/InfoPopup.h,
// ui/OptionsUIPage.h, ui/HelpPage.h, ui/RatePopup.h, ui/SupportPopup.h).
//
// LoadingPopup (ui/LoadingPopup.h, included here for the pages' users) the loading popup.
// GameOverUI   the game-over page. Shows and hides; no iris or restart.
// ItemDisplay  the inventory page. Shows and hides; lists no items.
// ItemsMenu    the bag quick menu beside the items button: the `itemsOpened` flag the side menu
//              clears when it closes; no item slots.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "ui/LoadingPopup.h"
#include "ui/UIPage.h"

#include <string>

class GameOverUI : public UIPage {
  public:
    template <class V> void Reflect(V& v) { UIPage::Reflect(v); }
};

class ItemDisplay : public UIPage {
  public:
    template <class V> void Reflect(V& v) { UIPage::Reflect(v); }
};

class ItemsMenu : public engine::Behaviour {
  public:
    bool itemsOpened = false; ///< the quick menu is out

    template <class V> void Reflect(V& v) { v.Field("itemsOpened", itemsOpened); }
};
