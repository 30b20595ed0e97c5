#pragma once
// The main scene's small loading popup, a page the UI controller holds as `loadingPopup` and drives
// through StartLoad, EditLoadText and EndLoad. Open shows uiStrings[69] and restarts its animation;
// CloseDelay plays "Done" and closes the popup a second later, counted in UIUpdate while it is
// shown. Opening it again during that second keeps the countdown.

#include "platform/Animator.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "ui/UIPage.h"

#include <string>

class LoadingPopup : public UIPage {
  public:
    static constexpr int kLoadingString = 69; ///< uiStrings entry shown on Open
    static constexpr float kCloseDelay = 1.f; ///< seconds from CloseDelay to the close

    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::Animator> loadingAnim; ///< null: the Animator on the same object, if any
    float closeTimer = 0.f;

    template <class V> void Reflect(V& v) {
        UIPage::Reflect(v);
        v.Field("loadingText", loadingText);
        v.Field("loadingAnim", loadingAnim);
        v.Field("closeTimer", closeTimer);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("EditLoadText", &LoadingPopup::EditLoadText);
        m.Method("CloseDelay", &LoadingPopup::CloseDelay);
    }

    /// Shows the popup with the UI controller's loading text, then the "Reset" trigger.
    void Open() override;
    void EditLoadText(const std::string& text);
    /// The "Done" trigger; the popup closes one second later.
    void CloseDelay();
    /// Counts closeTimer down while shown and closes at 0; otherwise holds it at 0.
    void UIUpdate() override;

  private:
    engine::Animator* Anim();
};
