#pragma once
// The help popup (UIController.helpPage) and the glowing help button. The popup shows once per
// save: the game manager's daily-prize test opens it in the prize's place while the save's
// helpViewed is false; it fades and slides in, a press after its first second closes it, and the
// close runs the daily-prize test again, which then goes on to the prize. It is a plain scene
// component with its own canvas group, not a page: the back key and the resume sweep leave it be.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"

class HelpPage : public engine::Behaviour {
  public:
    static constexpr float kFadeRate = 15.f;  ///< alpha lerp factor per second
    static constexpr float kSlideRate = 10.f; ///< popup position lerp factor per second
    static constexpr float kPressDelay = 1.f; ///< seconds before a press closes it
    static constexpr engine::Vector2 kOpenFrom{0.f, -100.f};
    static constexpr engine::Vector2 kShownAt{0.f, 0.f};
    static constexpr engine::Vector2 kHiddenAt{0.f, 100.f};
    static constexpr int kTutorialStep = 11;

    bool visible = false;
    float visibleTimer = 0.f; ///< seconds since Open
    engine::Ref<engine::Image> popup;
    engine::Ref<engine::CanvasGroup> group;

    template <class V> void Reflect(V& v) {
        v.Field("visible", visible);
        v.Field("visibleTimer", visibleTimer);
        v.Field("popup", popup);
        v.Field("group", group);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Open", &HelpPage::Open);
        m.Method("Close", &HelpPage::Close);
    }

    /// Shows the popup from below, marks the help viewed in the save and reports tutorial step 11.
    void Open();
    /// Hides it; when it was shown, the game manager's daily-prize test runs again.
    void Close();
    /// The property `Visible`.
    bool IsVisible() const { return visible; }

    /// The fade, the slide and the closing press (see the banner).
    void Update() override;

  private:
    void PlacePopup(engine::Vector2 at);
    engine::Vector2 PopupPosition() const;
};

/// The help button's glow: while `glowing` it pulses from clear to white and back every two
/// seconds; otherwise it fades to clear.
class HelpButton : public engine::Behaviour {
  public:
    static constexpr float kPeriod = 2.f;   ///< seconds of one pulse
    static constexpr float kFadeRate = 5.f; ///< lerp factor per second of the fade to clear

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> glow;
    float timer = 0.f;
    bool glowing = false; ///< set in the scene

    template <class V> void Reflect(V& v) {
        v.Field("icon", icon);
        v.Field("glow", glow);
        v.Field("timer", timer);
        v.Field("glowing", glowing);
    }

    void Update() override;
};
