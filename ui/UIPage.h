#pragma once
// The base of every full-screen page and popup: a visible flag mirrored by its object's active
// state, a news mark for the menu dot, and a timer that runs while the page is shown. Global pages
// live under the UI controller; scene pages live in a location scene and are driven through its
// registry (world/SceneData.h). Opening a page and marking news refresh the menu's notification
// dot (UIController::NotifsActive); OpenDelay shows the on-screen back button once black.

#include "platform/Component.h"
#include "platform/Reflect.h"

class UIPage : public engine::Behaviour {
  public:
    bool notified = false;         ///< the page has news
    bool reverseTimer = false;     ///< visibleTimer counts down
    float visibleTimer = 0.f;      ///< seconds since Open
    bool forceCloseOnFocus = true; ///< closed when the app comes back from the background

    template <class V> void Reflect(V& v) {
        v.Field("visible", visible_);
        v.Field("notified", notified);
        v.Field("reverseTimer", reverseTimer);
        v.Field("visibleTimer", visibleTimer);
        v.Field("forceCloseOnFocus", forceCloseOnFocus);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Open", &UIPage::Open);
        m.Method("Close", &UIPage::Close);
        m.Method("OpenDelay", &UIPage::OpenDelay);
    }

    /// Resets the timer, shows the page, clears its news mark and refreshes the menu dot.
    virtual void Open();
    /// Advances (or, reversed, runs down) the timer by the frame time.
    virtual void LateUIUpdate();
    /// Hides the page.
    virtual void Close();
    /// Marks news and refreshes the menu dot.
    virtual void Notify();
    /// The page's per-frame work; empty in the base.
    virtual void UIUpdate();

    /// The property `Visible`.
    bool IsVisible() const { return visible_; }
    /// Stores the flag and activates or deactivates the page's object to match.
    void SetVisible(bool visible);
    /// Fades to black; when black opens the page (virtual Open), starts the fade in and shows the
    /// UI controller's back button. Without a fade overlay all of it happens at once.
    void OpenDelay();

  private:
    bool visible_ = false;
};
