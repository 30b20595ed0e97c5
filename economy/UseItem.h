#pragma once
// A scene object tied to an owned item: tapping it offers the item's activity in the use-item bubble.
// Least body: the activity number and the animation hide the tap dispatch uses; offers replace it.

#include "platform/Component.h"
#include "platform/Reflect.h"

class UseItem : public engine::Behaviour {
  public:
    int activityNum = 0;  ///< the activity the item starts
    int hiddenFor = -1;   ///< the number last passed to HideAnimation (-1: none)

    template <class V> void Reflect(V& v) { v.Field("activityNum", activityNum); }

    /// Hides the object's idle animation while its activity is offered.
    void HideAnimation(int activity) { hiddenFor = activity; }
};
