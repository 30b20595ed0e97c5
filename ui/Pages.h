#pragma once
// Global pages the UI controller holds beside the small popups (ui/ExitPopup.h, ui/InfoPopup.h,
// ui/OptionsUIPage.h, ui/HelpPage.h, ui/RatePopup.h, ui/SupportPopup.h).
//
// LoadingPopup the loading popup: Open shows uiStrings[69] in its label, EditLoadText sets the
//              label, Done plays its animator's "Done" trigger (when it has an animator) and closes
//              the popup one second later. No spinner.
// GameOverUI   the game-over page. Shows and hides; no iris or restart.
// ItemDisplay  the inventory page. Shows and hides; lists no items.
// ItemsMenu    the bag quick menu beside the items button: the `itemsOpened` flag the side menu
//              clears when it closes; no item slots.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "ui/UIPage.h"

#include <string>

class LoadingPopup : public UIPage {
  public:
    static constexpr int kLoadingString = 69; ///< uiStrings entry shown on Open

    engine::Ref<engine::Text> loadingText;

    template <class V> void Reflect(V& v) {
        UIPage::Reflect(v);
        v.Field("loadingText", loadingText);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("EditLoadText", &LoadingPopup::EditLoadText);
        m.Method("Done", &LoadingPopup::Done);
    }

    /// Shows the popup with the UI controller's loading text.
    void Open() override;
    void EditLoadText(const std::string& text);
    /// The "Done" animation, then the popup closes after one second.
    void Done();

  private:
    engine::Routine CloseLater();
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
