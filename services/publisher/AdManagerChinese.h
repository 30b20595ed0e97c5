#pragma once
// The rewarded-video front of the publisher.
// Stand-in: only whether a video is running, a flag the host and tests set; it plays no video.

#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Reflect.h"

class AdManagerChinese : public engine::Behaviour {
  public:
    static engine::InstanceSlot<AdManagerChinese> instance; ///< the last front to wake

    bool adRunning = false; ///< set by tests and the host while a video would play

    template <class V> void Reflect(V& v) { v.Field("adRunning", adRunning); }

    bool AdIsRunning() const { return adRunning; }

    void Awake() override;
    void OnDestroy() override;
};
