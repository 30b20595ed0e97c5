#pragma once
// Shared by several sleep times: admits at most numToActive of them. A member counts while its
// scene object is active; one that a later test of its roll sent away drops out at the next check.
// The member list lives for the process.

#include "world/SleepTimeModifier.h"

#include <optional>
#include <vector>

class CubicleSleepGroup : public SleepTimeModifier {
  public:
    int numToActive = 0;                                                       ///< the most shown at once
    std::optional<std::vector<engine::Ref<CubicleSleepTime>>> cachedSleepTime; ///< members; made on first use

    template <class V> void Reflect(V& v) {
        SleepTimeModifier::Reflect(v);
        v.Field("numToActive", numToActive);
        v.Field("cachedSleepTime", cachedSleepTime);
    }

    /// Drops members that are no longer shown, then admits `rolled` if it is a member or there is
    /// room. Logs "Checking: ", then "Over limit: " or "Adding: ", each with the sleep time's name.
    bool Check(CubicleSleepTime* rolled) override;
    /// The member count; 0 before the first check.
    int NumActive() const { return cachedSleepTime ? static_cast<int>(cachedSleepTime->size()) : 0; }
};
