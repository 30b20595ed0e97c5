#pragma once
// The small global pages and popups the UI controller holds and the back key closes. Each is a
// UIPage with what the controller reads or writes on it; their own screens belong to later work.
//
// ExitPopup    the back key's popup when nothing is open. Shows and hides; its buttons do not
//              send the app to the background.
// InfoPopup    the information popup. Shows and hides; its title and text labels are written by
//              whoever opens it.
// OptionsUIPage the settings page with its debug field (AddDebugText writes there); no settings,
//              languages or music level.
// HelpPage     the help popup: opening it marks the help viewed in the save, closing it runs the
//              daily prize rule. No help texts.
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

class ExitPopup : public UIPage {
  public:
    template <class V> void Reflect(V& v) { UIPage::Reflect(v); }
};

class InfoPopup : public UIPage {
  public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> descText;

    template <class V> void Reflect(V& v) {
        UIPage::Reflect(v);
        v.Field("titleText", titleText);
        v.Field("descText", descText);
    }
};

class OptionsUIPage : public UIPage {
  public:
    engine::Ref<engine::Text> debugText; ///< the debug field at the foot of the page

    template <class V> void Reflect(V& v) {
        UIPage::Reflect(v);
        v.Field("debugText", debugText);
    }
};

class HelpPage : public UIPage {
  public:
    template <class V> void Reflect(V& v) { UIPage::Reflect(v); }

    /// Shows the page and sets the save's helpViewed.
    void Open() override;
    /// Hides the page; when it was shown, the game manager's DailyPrize runs.
    void Close() override;
};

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
