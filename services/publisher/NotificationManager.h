#pragma once
// The local-notification scheduler of the main scene.
// Least body: the calls the game manager makes, recorded; local notifications replace it.

#include "platform/Component.h"
#include "platform/Reflect.h"

#include <vector>

class NotificationManager : public engine::Behaviour {
  public:
    static NotificationManager* instance;

    int forgotCarrots = 0;          ///< ForgotCarrots calls
    std::vector<int> cancelled;     ///< ids passed to Cancel, in order
    int clearedShown = 0;           ///< ClearShown calls

    template <class V> void Reflect(V& v) { (void)v; }

    /// Schedules the forgotten-carrots reminder (id 666).
    void ForgotCarrots() { ++forgotCarrots; }
    void Cancel(int id) { cancelled.push_back(id); }
    /// Clears the notifications the system shows.
    void ClearShown() { ++clearedShown; }

    void Awake() override;
    void OnDestroy() override;
};
