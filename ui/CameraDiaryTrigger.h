#pragma once
// A photo target (on a world collider of a photo-target layer): a picture whose diary box holds
// it unlocks diary entry diaryToUnlock. CameraPopup finds it at capture.

#include "platform/Component.h"
#include "platform/Reflect.h"

class CameraDiaryTrigger : public engine::Behaviour {
  public:
    int diaryToUnlock = 0; ///< diary number

    template <class V> void Reflect(V& v) { v.Field("diaryToUnlock", diaryToUnlock); }
    template <class M> static void ReflectMethods(M& m) { m.Method("Trigger", &CameraDiaryTrigger::Trigger); }

    /// Unlocks the entry (DiaryPage::SaveDiary).
    void Trigger();
};
