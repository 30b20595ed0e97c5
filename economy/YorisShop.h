#pragma once
// The first shop's tutorial lock ("Zuvi's Shop"): on the very first opening every control of the
// page but its item group is held, and a mask shows over them; later openings unlock it.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

namespace engine {
class CanvasGroup;
class GameObject;
} // namespace engine

class YorisShop : public engine::Behaviour {
  public:
    engine::Ref<engine::CanvasGroup> parentGroup; ///< the whole page
    engine::Ref<engine::CanvasGroup> itemGroup;   ///< the stalls, kept usable
    engine::Ref<engine::GameObject> imgMaskGo;

    template <class V> void Reflect(V& v) {
        v.Field("parentGroup", parentGroup);
        v.Field("itemGroup", itemGroup);
        v.Field("imgMaskGo", imgMaskGo);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("lockInteractable", &YorisShop::lockInteractable);
        m.Method("unLockInteractable", &YorisShop::unLockInteractable);
    }

    void lockInteractable();
    void unLockInteractable();
    /// The page's controls are held.
    bool Locked() const;
};
