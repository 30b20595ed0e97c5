/*
 * Holds date requests in a queue until Answer or Fail settles them together. Settling empties the
 * queue first, then runs the callbacks in the order the requests came. Awake claims the shared
 * instance and OnDestroy releases it.
 */
#include "core/NetworkTime.h"

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"

#include <utility>

engine::InstanceSlot<NetworkTime> NetworkTime::instance{"NetworkTime"};

NIBU_COMPONENT(NetworkTime);

void NetworkTime::Awake() {
    instance.Claim(this);
}

void NetworkTime::OnDestroy() {
    instance.Release(this);
}

void NetworkTime::getNetworkTime(engine::Behaviour& host, std::function<void(engine::DateTime)> onAnswer,
                                 std::function<void(std::string)> onFail) {
    engine::Log::Info("NetworkTime: request from " + host.gameObject().Path());
    requests_.push_back({engine::Ref<engine::Behaviour>(host), std::move(onAnswer), std::move(onFail)});
}

int NetworkTime::Answer(engine::DateTime date) {
    // Taken out first: an answer may ask again, and that request waits for the next answer.
    std::vector<Request> settled = std::exchange(requests_, {});
    engine::Log::Info("NetworkTime: answer " + date.Format("yyyy-MM-dd HH:mm:ss") + " to " + std::to_string(settled.size()) +
                      " request(s)");
    // The host is tested just before its own callback, so one destroyed by an earlier callback is
    // skipped, though it still counts in the returned number.
    for (Request& request : settled)
        if (request.host && request.onAnswer) request.onAnswer(date);
    return static_cast<int>(settled.size());
}

int NetworkTime::Fail(const std::string& error) {
    // As in Answer, a retry made inside onFail lands in the fresh queue, not in this loop.
    std::vector<Request> settled = std::exchange(requests_, {});
    engine::Log::Info("NetworkTime: failure \"" + error + "\" to " + std::to_string(settled.size()) + " request(s)");
    for (Request& request : settled)
        if (request.host && request.onFail) request.onFail(error);
    return static_cast<int>(settled.size());
}
