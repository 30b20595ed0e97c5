#pragma once
// A scene object tied to an owned item: shown only while the item is owned; tapping it offers the
// item's activity in the use-item bubble.

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

class UseItem : public engine::Behaviour {
  public:
    int itemNum = 0;                      ///< the inventory item that shows it
    int activityNum = 0;                  ///< the activity the item starts
    engine::Ref<engine::GameObject> anim; ///< the idle animation hidden while the activity is offered

    template <class V> void Reflect(V& v) {
        v.Field("itemNum", itemNum);
        v.Field("activityNum", activityNum);
        v.Field("anim", anim);
    }

    /// Shows the object exactly while item itemNum is owned.
    void CheckItem();
    /// Hides the idle animation when `activity` is this object's activity.
    void HideAnimation(int activity);
};
