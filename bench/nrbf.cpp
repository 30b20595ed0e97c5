// The save-file codec on a save-sized record (a few hundred list entries), against Mono's
// BinaryFormatter on the same record in the same run. The Mono side runs once as a subprocess
// (tests/interop/NrbfPeer.exe bench), timing its own iterations after a warm-up; each benchmark
// shows Mono's time per operation as `mono_ns`, and the run ends with a line per operation giving
// how many times faster ours is.

#include "platform/Nrbf.h"

#include "support/NrbfTestRecord.h"
#include "support/Peer.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kEntries = 300;
constexpr int kMonoIterations = 300;

// Built on first use and then shared, so the write benchmark, the read benchmark and the file
// given to Mono all work from the same record.
const NrbfTestRecord& Sample() {
    static const NrbfTestRecord sample = MakeNrbfSample(kEntries);
    return sample;
}

const std::string& SampleBytes() {
    static const std::string bytes = engine::nrbf::Write(Sample(), nullptr);
    return bytes;
}

// Filled by MeasureMono and keyed by the names the peer prints. It stays empty when the Mono
// macros are not defined, so readers must treat a missing key as normal.
std::map<std::string, double>& Mono() {
    static std::map<std::string, double> values;
    return values;
}

void MeasureMono() {
#if defined(NIBU_MONO) && defined(NIBU_INTEROP_DIR)
    const std::filesystem::path ours = std::filesystem::path(NIBU_BINARY_DIR) / "nrbf-bench-ours.bin";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the peer is started on it.
    std::ofstream(ours, std::ios::binary) << SampleBytes();
    // The trailing 2>&1 puts the peer's error output into the captured text, so the message below
    // can show why no numbers came.
    const std::string command = std::string(NIBU_MONO) + " " NIBU_INTEROP_DIR "/NrbfPeer.exe bench " + std::to_string(kEntries) +
                                " " + std::to_string(kMonoIterations) + " '" + ours.string() + "' 2>&1";
    const std::string out = peer::Run(command);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // A line such as serialize_ns=5120 is stored as 5120 under serialize_ns; a line without an
        // equals sign is skipped.
        const auto eq = line.find('=');
        if (eq != std::string::npos) Mono()[line.substr(0, eq)] = std::atof(line.c_str() + eq + 1);
    }
    if (Mono().empty()) std::fprintf(stderr, "nrbf bench: no numbers from the Mono peer:\n%s\n", out.c_str());
#endif
}

void ReportAgainstMono(benchmark::State& state, const char* key) {
    state.counters["bytes"] = static_cast<double>(SampleBytes().size());
    // Looked up with find, because operator[] would insert a zero for a missing key and
    // PrintRatios would then take it for a measurement.
    auto it = Mono().find(key);
    if (it == Mono().end()) return;
    state.counters["mono_ns"] = it->second;
}

/// The console output plus, at the end, one line per benchmark: ours against BinaryFormatter.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // Keeps plain runs only, not aggregates or failed runs. The adjusted time is in the
            // run's own unit, so it is brought back to nanoseconds: 2 ms gives 2 * 1e9 / 1e3 =
            // 2,000,000.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                ours_[run.benchmark_name()] = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }

    void PrintRatios() const {
        const struct {
            const char* benchmark;
            const char* mono;
            double goal;
        } rows[] = {{"BM_NrbfWrite", "serialize_ns", 20}, {"BM_NrbfRead", "deserialize_ns", 40}};
        for (const auto& row : rows) {
            auto ours = ours_.find(row.benchmark);
            auto mono = Mono().find(row.mono);
            // A row is dropped when its benchmark was filtered out or Mono gave no figure; the
            // last test keeps the division below from dividing by zero.
            if (ours == ours_.end() || mono == Mono().end() || ours->second <= 0) continue;
            std::printf("%s: ours %.0f ns, BinaryFormatter %.0f ns per operation: %.1fx faster (goal %.0fx)\n", row.benchmark,
                        ours->second, mono->second, mono->second / ours->second, row.goal);
        }
    }

  private:
    std::map<std::string, double> ours_;
};

void BM_NrbfWrite(benchmark::State& state) {
    const NrbfTestRecord& record = Sample();
    benchmark::DoNotOptimize(engine::nrbf::Write(record, nullptr)); // first call builds the type tables
    for (auto _ : state) {
        std::string bytes = engine::nrbf::Write(record, nullptr);
        benchmark::DoNotOptimize(bytes.data());
    }
    ReportAgainstMono(state, "serialize_ns");
}
BENCHMARK(BM_NrbfWrite);

void BM_NrbfRead(benchmark::State& state) {
    const std::string& bytes = SampleBytes();
    {
        // The warm-up record has its own scope, so it is destroyed before the timed loop begins.
        NrbfTestRecord warm;
        engine::nrbf::Read(bytes, warm, nullptr);
    }
    for (auto _ : state) {
        // A new record for each pass keeps earlier contents out of the read; building and
        // destroying it counts in the time.
        NrbfTestRecord record;
        std::string error;
        const bool ok = engine::nrbf::Read(bytes, record, &error);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(record.count);
    }
    ReportAgainstMono(state, "deserialize_ns");
}
BENCHMARK(BM_NrbfRead);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Has to come before the benchmarks run, since each one looks up its Mono figure as it
    // finishes.
    MeasureMono();
    for (const auto& [key, value] : Mono())
        std::printf("mono BinaryFormatter %s: %.0f\n", key.c_str(), value);
    std::printf("record: %d entries per list, %zu bytes in our form\n", kEntries, SampleBytes().size());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
