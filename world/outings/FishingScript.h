#pragma once
// The fishing outing: the fish-book entry the save record stores; no fishing is played.

#include "platform/Component.h"
#include "platform/Reflect.h"

class FishingScript : public engine::Behaviour {
  public:
    /// The first catch of one fish (element of Save.fishSave).
    struct FishSave {
        static constexpr engine::RecordInfo kRecord{"FishingScript+FishSave"};
        float caughtDate = 0; ///< OA date of the first catch
        int item = 0;         ///< catalogue number of the fish

        template <class V> void Reflect(V& v) {
            v.Field("caughtDate", caughtDate);
            v.Field("item", item);
        }
    };
};
