/*
 * Turns two lists of numbered records, analytics events and video answers, into event log lines.
 * Each watch keeps the number of the last record it has handled inside its closure, so two watches
 * never disturb each other. The scheme needs numbers that rise along the list and start above 0.
 */
#include "host/ScreenPublisher.h"

#include "services/publisher/AdManagerChinese.h"
#include "services/publisher/Analytics.h"

#include <cstdint>
#include <string>

namespace host {
namespace {

const char* ResultText(ShowResult result) {
    switch (result) {
    case ShowResult::Finished:
        return "Finished";
    case ShowResult::Skipped:
        return "Skipped";
    case ShowResult::Failed:
        // Leaves the switch for the shared return, which also covers a value outside the enum.
        break;
    }
    return "Failed";
}

} // namespace

// Each watch starts at what was recorded before it was made, so a new run shows only its own lines.
EventWatch AnalyticsWatch() {
    const auto& recent = analytics::Recent();
    std::uint64_t seen = recent.empty() ? 0 : recent.back().number;
    // `mutable` lets the closure move its own mark. With 7 as the last number at creation, later
    // records 8 and 9 give two lines and leave the mark at 9.
    return [seen](std::vector<std::string>& lines) mutable {
        for (const analytics::Event& event : analytics::Recent()) {
            if (event.number <= seen) continue;
            lines.push_back("analytics " + event.name + " " + event.params);
            seen = event.number;
        }
    };
}

EventWatch VideosWatch() {
    const auto& answers = AdManagerChinese::Answers();
    std::uint64_t seen = answers.empty() ? 0 : answers.back().number;
    return [seen](std::vector<std::string>& lines) mutable {
        for (const AdManagerChinese::Answered& answer : AdManagerChinese::Answers()) {
            if (answer.number <= seen) continue;
            lines.push_back("video " + answer.request + " -> " + ResultText(answer.result));
            seen = answer.number;
        }
    };
}

} // namespace host
