// Simulated days of the sample game (30, or the first argument) at one check a minute: the device
// clock moves one minute, the checks run (an activity that is over gives way to the next; otherwise
// the world is re-rolled for the new time bucket), then a frame runs, and more until the routines the
// check started (scene loads, sleep-time passes, fades) have finished. Prints the total and the time
// per check, and the same loop without the checks (the clock moves and the same frames run) as the
// baseline of the ratio. A digest of every event line (activity, location and cycle changes, shown and
// away) with the check it came in tells whether two builds played the same year for the same seed.
// A year (365) must stay under 10 s.

#include "BenchSupport.h"
#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "host/Host.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Routine.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <streambuf>
#include <string>
#include <string_view>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultDays = 30;
constexpr long long kTicksPerMinute = 60LL * 10'000'000;
/// A check whose routines still run after this many frames is left to finish during later checks.
constexpr int kMaxFramesPerCheck = 120;

/// Counts what the host prints instead of keeping it: event lines by kind, and roll passes; and folds
/// every event line with the check it came in into a 64-bit FNV-1a digest. What the host writes
/// gathers in the put area and is read a line at a time when the host flushes (after every line).
class CountingBuf : public std::streambuf {
  public:
    long long activityChanges = 0;
    long long rolls = 0;
    long long passes = 0;
    long long errors = 0;
    long long check = -1; ///< the check running; -1 while the game starts
    std::uint64_t digest = 14695981039346656037ull;

    CountingBuf() { setp(buffer_, buffer_ + sizeof buffer_); }

  protected:
    int overflow(int c) override {
        Drain();
        if (c != traits_type::eof()) {
            *pptr() = static_cast<char>(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        Drain();
        return 0;
    }

  private:
    /// Counts the complete lines written so far; a line longer than the put area is pieced
    /// together in `partial_`.
    void Drain() {
        const std::string_view text(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        std::size_t from = 0;
        for (std::size_t nl; (nl = text.find('\n', from)) != std::string_view::npos; from = nl + 1) {
            const std::string_view line = text.substr(from, nl - from);
            if (partial_.empty()) {
                Count(line);
            } else {
                partial_.append(line);
                Count(partial_);
                partial_.clear();
            }
        }
        partial_.append(text.substr(from));
        setp(buffer_, buffer_ + sizeof buffer_);
    }
    void Fold(std::string_view bytes) {
        for (const char c : bytes) {
            digest ^= static_cast<unsigned char>(c);
            digest *= 1099511628211ull;
        }
    }
    void Count(std::string_view line) {
        if (line.starts_with("[event] ")) {
            char number[24];
            const auto [end, ec] = std::to_chars(number, number + sizeof number, check);
            Fold(std::string_view(number, static_cast<std::size_t>(end - number)));
            Fold(" ");
            Fold(line);
            Fold("\n");
            if (line.starts_with("[event] activity ") && line.find(" -> ") != std::string_view::npos) ++activityChanges;
            if (line.starts_with("[event] roll ")) ++rolls;
        }
        if (line == "[info] Rolling sleep time!") ++passes;
        if (line.starts_with("[error] ")) {
            if (errors < 5) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
            ++errors;
        }
    }
    char buffer_[4096];
    std::string partial_;
};

host::Options MakeOptions(const fs::path& data) {
    return bench::SampleRunOptions(data, "2026-03-02T06:00:00");
}

/// Starts a host on a new game past the tutorial, with the first location scene up.
bool StartGame(host::Host& host) {
    if (host.Start() != host::Host::kExitOk || !GameManager::instance) return false;
    for (int i = 0; i < 600 && !GameManager::instance->gameInit; ++i)
        host.RunFrames(1);
    SaveManager::save.tutorialProgress = 5;
    return GameManager::instance->gameInit;
}

/// One frame (the minute shown), then more until the routines running before `before` settle
/// (the long-lived ones stay).
int FramesUntilSettled(host::Host& host, std::size_t before) {
    int frames = 0;
    do {
        host.RunFrames(1);
        ++frames;
    } while (frames < kMaxFramesPerCheck && engine::RunningRoutineCount() > before);
    return frames;
}

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

/// CPU seconds of this thread: on a loaded machine the wall time also counts the waits for a core.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv) {
    int days = kDefaultDays;
    if (argc > 1) {
        const std::string_view arg(argv[1]);
        const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), days);
        if (ec != std::errc() || end != arg.data() + arg.size() || days < 1 || days > 3660) {
            std::fprintf(stderr, "timelapse: the argument is the number of days (1 to 3660), got '%s'\n", argv[1]);
            return 2;
        }
    }
    const int checks = days * 24 * 60;
    const fs::path data = fs::temp_directory_path() / ("nibu-bench-timelapse-" + std::to_string(::getpid()));
    fs::remove_all(data);

    std::vector<int> framesPerCheck;
    framesPerCheck.reserve(checks);
    CountingBuf counts;
    double withChecks = 0;
    double withChecksCpu = 0;
    long long frames = 0;
    {
        std::ostream out(&counts);
        host::Host host(MakeOptions(data / "checks"), out);
        if (!StartGame(host)) {
            std::fprintf(stderr, "timelapse: the sample main scene did not start a game\n");
            return 1;
        }
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = CpuSeconds();
        for (int i = 0; i < checks; ++i) {
            engine::Clock::Advance(engine::TimeSpan::FromTicks(kTicksPerMinute));
            out.flush(); // what an earlier check printed is counted with that check
            counts.check = i;
            const std::size_t before = engine::RunningRoutineCount();
            GameManager::instance->RunChecks();
            const int n = FramesUntilSettled(host, before);
            framesPerCheck.push_back(n);
            frames += n;
        }
        withChecks = Seconds(start);
        withChecksCpu = CpuSeconds() - startCpu;
    }

    CountingBuf baselineCounts;
    double baseline = 0;
    double baselineCpu = 0;
    {
        std::ostream out(&baselineCounts);
        host::Host host(MakeOptions(data / "baseline"), out);
        if (!StartGame(host)) return 1;
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = CpuSeconds();
        for (int i = 0; i < checks; ++i) {
            engine::Clock::Advance(engine::TimeSpan::FromTicks(kTicksPerMinute));
            host.RunFrames(framesPerCheck[static_cast<std::size_t>(i)]);
        }
        baseline = Seconds(start);
        baselineCpu = CpuSeconds() - startCpu;
    }
    engine::Engine::Reset();
    fs::remove_all(data);

    std::printf("timelapse: %d days, %d checks (one a simulated minute), %lld frames\n", days, checks, frames);
    std::printf("  activity changes %lld, sleep-time passes %lld, shown/away changes %lld, errors logged %lld\n",
                counts.activityChanges, counts.passes, counts.rolls, counts.errors);
    std::printf("  digest of the events with their checks: %016llx\n", static_cast<unsigned long long>(counts.digest));
    std::printf("  with checks: %.3f s total, %.1f us per check\n", withChecks, withChecks * 1e6 / checks);
    std::printf("  baseline (clock and the same frames, no checks): %.3f s total, %.1f us per minute\n", baseline,
                baseline * 1e6 / checks);
    std::printf("  ratio %.2f (the checks alone: %.1f us each)\n", baseline > 0 ? withChecks / baseline : 0.0,
                (withChecks - baseline) * 1e6 / checks);
    std::printf("  cpu time of the same loops: %.3f s with checks (%.1f us per check), %.3f s baseline, ratio %.2f\n",
                withChecksCpu, withChecksCpu * 1e6 / checks, baselineCpu, baselineCpu > 0 ? withChecksCpu / baselineCpu : 0.0);
    return 0;
}
