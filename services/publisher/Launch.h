#pragma once
// The main scene's start-up of the publisher layer: before the first frame it renews or ends the
// monthly card against the network date, and grants the starter item 137 once. It carries its own
// NetworkTime, made with the component.

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

#include <string>

class NetworkTime;

namespace Zelvar {

class Launch : public engine::Behaviour {
  public:
    static constexpr int kStarterItem = 137;
    static constexpr const char* kSubscriptionPref = "LastSubscriptionCheck";

    engine::Ref<NetworkTime> networkTime;

    template <class V> void Reflect(V& v) { (void)v; }
    template <class M> static void ReflectMethods(M& m) { m.Method("init", &Launch::init); }

    /// The pay code's card grant, or the network check of a held card (its answer comes later).
    void checkMoonCard();
    void init() {}

    void Awake() override;
    void Start() override;

  private:
    void OnNetworkDate(engine::DateTime now);
};

} // namespace Zelvar
