#pragma once
// Lets its sleep time show only while the player owns every listed item, or (reverseMod) none.

#include "world/SleepTimeModifier.h"

#include <vector>

class ItemSleepModifier : public SleepTimeModifier {
  public:
    bool reverseMod = false;        ///< pass when none is owned
    std::vector<int> itemsRequired; ///< item numbers

    template <class V> void Reflect(V& v) {
        SleepTimeModifier::Reflect(v);
        v.Field("reverseMod", reverseMod);
        v.Field("itemsRequired", itemsRequired);
    }

    bool Check(CubicleSleepTime* rolled) override;
};
