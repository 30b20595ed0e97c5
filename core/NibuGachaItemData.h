#pragma once
// The capsule catalogue, a data asset (content/resources/Data/NibuGachaItemData.json). The index of
// a collectible in `gachaItems` is its capsule number, the number Save.gachaCollected holds.

#include "core/TamrinDataAsset.h"
#include "economy/GachaItem.h"
#include "platform/Reflect.h"

class NibuGachaItemData : public TamrinDataAsset<NibuGachaItemData> {
  public:
    static constexpr engine::RecordInfo kRecord{"NibuGachaItemData"};

    engine::List<GachaItem> gachaItems; ///< by capsule number

    template <class V> void Reflect(V& v) { v.Field("gachaItems", gachaItems); }
};
