#pragma once
// The rewarded-video front of the publisher.
// Least body: only whether a video is running; the advert front replaces it.

#include "platform/Component.h"
#include "platform/Reflect.h"

class AdManagerChinese : public engine::Behaviour {
  public:
    static AdManagerChinese* instance;

    bool adRunning = false; ///< set by tests and the host while a video would play

    template <class V> void Reflect(V& v) { v.Field("adRunning", adRunning); }

    bool AdIsRunning() const { return adRunning; }

    void Awake() override;
    void OnDestroy() override;
};
