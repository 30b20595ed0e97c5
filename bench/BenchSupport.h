#pragma once
// Timing and set-up shared by the benchmark programs. Each program reports its figure as a ratio
// against a baseline timed in the same process, interleaved, so both sides see the same machine.

#include "host/CommandLine.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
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

/// Runs the benchmarks the command line selects, then returns the program's scene from `build`
/// (built once, with an `ok` flag) for the interleaved ratio. When the scene did not come up, prints
/// `failure` to stderr and returns null; main then exits with 1.
template <class Scene> Scene* RunBenchmarksThenBuild(int& argc, char** argv, Scene& (*build)(), const std::string& failure) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Scene& scene = build();
    if (scene.ok) return &scene;
    std::fprintf(stderr, "%s\n", failure.c_str());
    return nullptr;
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
