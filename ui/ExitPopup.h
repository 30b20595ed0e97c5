#pragma once
// The exit popup (UIController.exitPopup): the back key opens it when nothing else is open to
// close. Its exit button sends the app to the background through the engine's Android player
// activity ("moveTaskToBack"); the process never ends here.

#include "platform/Reflect.h"
#include "ui/UIPage.h"

class ExitPopup : public UIPage {
  public:
    template <class V> void Reflect(V& v) { UIPage::Reflect(v); }
    template <class M> static void ReflectMethods(M& m) {
        UIPage::ReflectMethods(m);
        m.Method("Exit", &ExitPopup::Exit);
    }

    /// Closes the popup, then asks the activity to move to the background. A Java side that
    /// refuses (or none, off a device) costs a warning; the game goes on.
    void Exit();
};
