#pragma once
// Timing and set-up shared by the benchmark programs. Each program reports its figure as a ratio
// against a baseline timed in the same process, interleaved, so both sides see the same machine.

#include "host/CommandLine.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace bench {

/// Mean nanoseconds of one call of `f`, over `calls` calls.
template <class F> double NanosPerCall(int calls, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        f();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / calls;
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// The median nanoseconds per call of `measured` and of `baseline`, timed in `runs` interleaved
/// rounds of `calls` calls each.
template <class M, class B> std::pair<double, double> InterleavedMedians(int runs, int calls, M&& measured, B&& baseline) {
    std::vector<double> a, b;
    for (int run = 0; run < runs; ++run) {
        a.push_back(NanosPerCall(calls, measured));
        b.push_back(NanosPerCall(calls, baseline));
    }
    return {Median(std::move(a)), Median(std::move(b))};
}

/// A scripted run of the sample game's main scene on `data`, from `clock` (UTC), with a fixed seed.
inline host::Options SampleRunOptions(const std::filesystem::path& data, const std::string& clock) {
    host::Options options;
    options.mode = host::Mode::Run;
    options.contentDir = NIBU_CONTENT_DIR;
    options.dataDir = data.string();
    options.scene = "NibuTrails";
    options.clock = clock;
    options.timeZone = "UTC";
    options.seed = 1234;
    return options;
}

} // namespace bench
