// The engine's frame against a plain loop making the same virtual Update calls on the same
// objects: 1,000 objects with 3 behaviours each, every Update a tiny bit of work. Prints the ratio
// of the medians of several interleaved runs (the goal is at most 2x).

#include "BenchSupport.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Walker : engine::Behaviour {
    float distance = 0.f;
    void Update() override { distance += 0.5f; }
};
struct Hunger : engine::Behaviour {
    int level = 0;
    void Update() override { level += 1; }
};
struct Blinker : engine::Behaviour {
    unsigned phase = 0;
    void Update() override { phase ^= 1u; }
};

constexpr int kObjects = 1000;
constexpr float kDt = 1.f / 60.f;

/// Builds the world once; returns the behaviours in the engine's update order.
std::vector<engine::Behaviour*> BuildWorld() {
    engine::Engine::Reset();
    std::vector<engine::Behaviour*> all;
    all.reserve(kObjects * 3);
    for (int i = 0; i < kObjects; ++i) {
        engine::GameObject& go = engine::GameObject::Create("Object" + std::to_string(i));
        all.push_back(go.AddComponent<Walker>());
        all.push_back(go.AddComponent<Hunger>());
        all.push_back(go.AddComponent<Blinker>());
    }
    // The first frames run Start and learn which callbacks each behaviour needs: outside the timer.
    for (int i = 0; i < 3; ++i)
        engine::Engine::Tick(kDt);
    return all;
}

void PlainLoop(const std::vector<engine::Behaviour*>& all) {
    for (engine::Behaviour* b : all)
        b->Update();
}

std::vector<engine::Behaviour*>& World() {
    static std::vector<engine::Behaviour*> all = BuildWorld();
    return all;
}

void BM_EngineTick(benchmark::State& state) {
    World();
    for (auto _ : state)
        engine::Engine::Tick(kDt);
}
BENCHMARK(BM_EngineTick);

void BM_PlainLoop(benchmark::State& state) {
    const auto& all = World();
    for (auto _ : state) {
        PlainLoop(all);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLoop);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // Interleaved runs in the same process, so both sides see the same machine state.
    const auto& all = World();
    const auto [e, p] = bench::InterleavedMedians(
        15, 200, [] { engine::Engine::Tick(kDt); },
        [&] {
            PlainLoop(all);
            benchmark::ClobberMemory();
        });
    std::printf("frame of %d objects x 3 behaviours: engine %.1f us, plain loop %.1f us, ratio %.2f (goal <= 2.00)\n", kObjects,
                e / 1000.0, p / 1000.0, e / p);
    benchmark::Shutdown();
    engine::Engine::Reset();
    return 0;
}
