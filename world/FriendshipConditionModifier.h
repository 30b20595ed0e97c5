#pragma once
// Lets its sleep time show only while a character's conversation conditions pass.
// Least body: the conversation condition record does not exist yet, so there are no conditions
// to test and the check passes; `conditions` arrives with the conversation records.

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
