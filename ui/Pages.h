#pragma once
// Global pages the UI controller holds beside the small popups (ui/ExitPopup.h, ui/InfoPopup.h,
// ui/OptionsUIPage.h, ui/HelpPage.h, ui/RatePopup.h, ui/SupportPopup.h).
//
// LoadingPopup (ui/LoadingPopup.h, included here for the pages' users) the loading popup.
// GameOverUI   the game-over page. Shows and hides; no iris or restart.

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
