#pragma once
// Names the character whose conversation conditions would gate its sleep time. It holds no
// conditions (there is no conversation condition record), so its check always passes.

#include "world/SleepTimeModifier.h"

#include <string>

class FriendshipConditionModifier : public SleepTimeModifier {
  public:
    std::string characterName; ///< whose friendship the conditions read

    template <class V> void Reflect(V& v) {
        SleepTimeModifier::Reflect(v);
        v.Field("characterName", characterName);
    }

    bool Check(CubicleSleepTime* rolled) override;
};
