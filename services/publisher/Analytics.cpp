/*
 * Turns event parameters into JSON, numbers the event, logs it and keeps a bounded copy in memory.
 * The typed helpers only build a parameter list and pass it to Send, so numbering and trimming
 * happen in one place. The list and the counter are shared without a lock, so calls must not
 * overlap across threads.
 */
#include "services/publisher/Analytics.h"

#include "platform/Device.h"
#include "platform/Log.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace analytics {
namespace {

std::deque<Event> recent;
std::uint64_t sent = 0;

} // namespace

void Send(std::string_view name, const Params& params) {
    nlohmann::json object = nlohmann::json::object();
    // A key given twice keeps its last value, since each assignment overwrites the one before.
    for (const auto& [key, value] : params) {
        if (const long long* number = std::get_if<long long>(&value)) {
            object[key] = *number;
        } else {
            object[key] = std::get<std::string>(value);
        }
    }
    Event event{++sent, std::string(name), object.dump()};

    const nlohmann::json line = {{"event", event.name}, {"params", object}};
    const std::filesystem::path path = std::filesystem::path(engine::Device::PersistentDataPath()) / "analytics.log";
    std::ofstream out(path, std::ios::app);
    if (out) out << line.dump() << '\n';
    // A stream that failed to open skips the write above and still reaches this warning.
    if (!out) engine::Log::Warning("analytics: could not append event '" + event.name + "' to " + path.string());

    // Moved only now because the log line and the warning read event.name. The 65th event pushes
    // out the oldest, leaving 64.
    recent.push_back(std::move(event));
    if (recent.size() > kRecent) recent.pop_front();
}

void TutorialStep(int step, std::string_view id) {
    Send("tutorial_step", {{"step", static_cast<long long>(step)}, {"id", std::string(id)}});
}

void ItemAcquired(std::string_view currency, std::string_view context, long long amount, std::string_view itemId,
                  long long balance) {
    Send("item_acquired", {{"currency", std::string(currency)},
                           {"context", std::string(context)},
                           {"amount", amount},
                           {"item", std::string(itemId)},
                           {"balance", balance}});
}

const std::deque<Event>& Recent() {
    return recent;
}

} // namespace analytics
