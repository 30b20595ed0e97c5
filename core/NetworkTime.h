#pragma once
// Asks the network for the current date (the moon card confirms its start by it). A request names
// its host and the answer and failure to call; the host object going away drops the callbacks.
// Stand-in: no web request is made. Requests wait until Answer or Fail (the host's `nettime DATE`
// and `nettime fail TEXT`, or a test) settles every one waiting; each call is logged.

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/InstanceSlot.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

#include <functional>
#include <string>
#include <vector>

class NetworkTime : public engine::Behaviour {
  public:
    static engine::InstanceSlot<NetworkTime> instance; ///< the last one to wake

    template <class V> void Reflect(V& v) { (void)v; }

    /// Queues a request; exactly one of the callbacks runs once it is settled, unless `host` is gone.
    void getNetworkTime(engine::Behaviour& host, std::function<void(engine::DateTime)> onAnswer,
                        std::function<void(std::string)> onFail);

    /// Answers every waiting request with `date`; returns how many there were.
    int Answer(engine::DateTime date);
    /// Fails every waiting request with `error`; returns how many there were.
    int Fail(const std::string& error);
    int Pending() const { return static_cast<int>(requests_.size()); }

    void Awake() override;
    void OnDestroy() override;

  private:
    struct Request {
        engine::Ref<engine::Behaviour> host;
        std::function<void(engine::DateTime)> onAnswer;
        std::function<void(std::string)> onFail;
    };
    std::vector<Request> requests_;
};
