#pragma once
// What the item popup's Open button does for one item: an element of the game manager's
// openItemLogic array (scene data).

#include "platform/Event.h"
#include "platform/Reflect.h"

class OpenItemLogic {
  public:
    static constexpr engine::RecordInfo kRecord{"OpenItemLogic"};

    int itemNum = 0;
    engine::Event openEvent; ///< run by the Open button

    template <class V> void Reflect(V& v) {
        v.Field("itemNum", itemNum);
        v.Field("openEvent", openEvent);
    }
};
