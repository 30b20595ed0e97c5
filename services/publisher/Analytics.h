#pragma once
// The analytics front of the publisher: game features report events (a name and parameters) and
// tutorial steps here. Stand-in: each event is appended as one JSON line to "analytics.log" in the
// device's persistent data folder and kept in a short recent list the host's event log reads; it
// reaches no SDK, batches nothing and sends nothing.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace analytics {

using Value = std::variant<long long, std::string>;
using Params = std::vector<std::pair<std::string, Value>>;

struct Event {
    std::uint64_t number = 0; ///< 1 for the first event of the run, counting up
    std::string name;
    std::string params; ///< the parameters as a JSON object
};

/// Records an event. A log file that cannot be written costs a warning naming it; the event is
/// still kept in the recent list.
void Send(std::string_view name, const Params& params);
/// A step of the tutorial funnel; `id` names the funnel ("Tutorial").
void TutorialStep(int step, std::string_view id);
/// An item bought or given: the currency kind ("soft"), the transaction's context ("store"), the
/// amount paid, the item's id and the balance after it.
void ItemAcquired(std::string_view currency, std::string_view context, long long amount, std::string_view itemId,
                  long long balance);

/// The most recent events, oldest first (at most kRecent of them).
const std::deque<Event>& Recent();
inline constexpr std::size_t kRecent = 64;

} // namespace analytics
