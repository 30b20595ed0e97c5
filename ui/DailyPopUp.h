#pragma once
// The daily-prize popup of the main scene, driven through its animator bool "DailyPopIndisplay"
// (true while the popup is shown).
// Stand-in: the bool as a field, set by SetBool (other names are logged and ignored); no
// animation, and nothing closes the popup but a scene call to SetBool or Close.

#include "platform/Component.h"
#include "platform/Reflect.h"

#include <string>

class DailyPopUp : public engine::Behaviour {
  public:
    bool DailyPopIndisplay = false; ///< the animator bool of the shown state

    template <class V> void Reflect(V& v) { v.Field("DailyPopIndisplay", DailyPopIndisplay); }
    template <class M> static void ReflectMethods(M& m) { m.Method("Close", &DailyPopUp::Close); }

    /// The animator's bool parameter by name.
    void SetBool(const std::string& name, bool value);
    /// Clears the shown bool and hides the popup's object.
    void Close();
};
