#pragma once
// The daily-prize popup of the main scene (GameManager._dailyPopUpAnim), driven through its
// animator bool "DailyPopIndisplay" (true while the popup is shown). With an Animator on the same
// object the bool goes to it, and the scene's hide clip deactivates the object at its end; without
// one a false bool hides the object at once. The field mirrors the bool, and falls back to false
// when the object deactivates, as the animator's parameters do.

#include "platform/Component.h"
#include "platform/Reflect.h"

#include <string>

class DailyPopUp : public engine::Behaviour {
  public:
    bool DailyPopIndisplay = false; ///< the animator bool of the shown state

    template <class V> void Reflect(V& v) { v.Field("DailyPopIndisplay", DailyPopIndisplay); }
    template <class M> static void ReflectMethods(M& m) { m.Method("Close", &DailyPopUp::Close); }

    /// The animator's bool parameter by name (other names are logged and ignored).
    void SetBool(const std::string& name, bool value);
    /// Clears the shown bool and hides the popup's object at once.
    void Close();

    void OnDisable() override;
};
