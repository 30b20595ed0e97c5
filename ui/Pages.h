#pragma once
// The small global pages and popups the UI controller holds and the back key closes. Each is a
// UIPage with what the controller reads or writes on it; their own screens belong to later work.
//
// ExitPopup    the back key's popup when nothing is open. Shows and hides; its buttons do not
//              send the app to the background.
// InfoPopup    the information popup. Shows and hides; no texts.
// OptionsUIPage the settings page with its debug field (AddDebugText writes there); no settings,
//              languages or music level.
// HelpPage     the help popup: opening it marks the help viewed in the save, closing it runs the
//              daily prize rule. No help texts.
// LoadingPopup the loading popup: Open shows uiStrings[69] in its label, EditLoadText sets the
//              label, Done plays its animator's "Done" trigger (when it has an animator) and closes
//              the popup one second later. No spinner.
// GameOverUI   the game-over page. Shows and hides; no iris or restart.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "ui/UIPage.h"

#include <string>

class ExitPopup : public UIPage {
  public:
    template <class V> void Reflect(V& v) { UIPage::Reflect(v); }
};

class InfoPopup : public UIPage {
  public:
    template <class V> void Reflect(V& v) { UIPage::Reflect(v); }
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

