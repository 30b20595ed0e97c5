#pragma once
// The information popup (UIController.info): a title and a description that fade in over the
// page, accept input one second after opening, and fade out after Close; only the end of the
// fade-out hides the page. Other features show their notices through ShowInfo. Closing it during
// the tutorial steps the funnel kept in the preferences ("dialogs" 7 -> 8).

#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "ui/UIPage.h"

#include <string>

class InfoPopup : public UIPage {
  public:
    static constexpr float kFadeRate = 4.f;     ///< lerp factor per second of the fades
    static constexpr float kInputDelay = 1.f;   ///< seconds before the popup takes input
    static constexpr float kShownAlpha = 0.9f;  ///< alpha above which it may take input
    static constexpr float kHiddenAlpha = 0.1f; ///< alpha below which the fade-out hides it

    bool shown = false; ///< fading in (true) or out (false)
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> descText;

    template <class V> void Reflect(V& v) {
        UIPage::Reflect(v);
        v.Field("shown", shown);
        v.Field("group", group);
        v.Field("titleText", titleText);
        v.Field("descText", descText);
    }
    template <class M> static void ReflectMethods(M& m) {
        UIPage::ReflectMethods(m);
        m.Method("ShowInfo", &InfoPopup::ShowInfoText);
    }

    /// Sets both texts and opens the popup.
    void ShowInfo(const std::string& title, const std::string& description);
    /// Shows the page at alpha 0 blocking input, restarts the timer, and force-closes a shown
    /// conversation.
    void Open() override;
    /// Starts the fade-out and steps the tutorial funnel; a second close changes nothing.
    void Close() override;
    /// The fades (see the banner); nothing while the page is hidden.
    void UIUpdate() override;

  private:
    /// The bindable form: "title|description" in one argument.
    void ShowInfoText(const std::string& titleAndDescription);
};
