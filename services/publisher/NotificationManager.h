#pragma once
// The local-notification scheduler of the main scene.
// Stand-in: the calls the game manager makes do nothing (the crop countdown only logs); no local
// notification is scheduled, cancelled or cleared.

#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Reflect.h"

class NotificationManager : public engine::Behaviour {
  public:
    static engine::InstanceSlot<NotificationManager> instance; ///< the last scheduler to wake

    template <class V> void Reflect(V& v) { (void)v; }

    /// Schedules the forgotten-carrots reminder (id 666).
    virtual void ForgotCarrots() {}
    virtual void Cancel(int id) { (void)id; }
    /// Clears the notifications the system shows.
    virtual void ClearShown() {}
    /// Reschedules the crop's notifications from its start time.
    virtual void FarmCountdown();
    /// The settings page's switch: every scheduled notification on again, or all cancelled.
    virtual void EnableAll();
    virtual void CancelAll();

    void Awake() override;
    void OnDestroy() override;
};
