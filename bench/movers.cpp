// 1,000 movers (blink and bob) stepped as a scene registry steps them (a copy of its handle list,
// each handle read, UpdateBySceneData), against a plain loop doing the same arithmetic on plain
// structs. Prints the ratio of the medians of interleaved runs (the goal is at most 3x).

#include "BenchSupport.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sprite.h"
#include "platform/Time.h"
#include "world/AnimHelper.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kMovers = 1000;
constexpr float kDt = 1.f / 60.f;

struct PlainMover {
    float timer = 0.f, alpha = 1.f, y = 0.f, startY = 0.f;
    int rand = 0;
};

struct World {
    std::vector<engine::Ref<AnimHelper>> registry;
    std::vector<PlainMover> plain;
};

World& Built() {
    static World* world = [] {
        engine::Engine::Reset();
        auto* w = new World();
        for (int i = 0; i < kMovers; ++i) {
            engine::GameObject& object = engine::GameObject::Create("Mover" + std::to_string(i));
            object.transform().SetPosition({static_cast<float>(i), 0.f, 0.f});
            object.AddComponent<engine::SpriteRenderer>();
            auto* mover = object.AddComponent<AnimHelper>();
            mover->animationOptions = {{AnimHelper::OPTIONS::BLINK, 0.2f, 1.f, 1.f, true, false},
                                       {AnimHelper::OPTIONS::BOBBING, 0.f, 0.5f, 0.5f, true, false}};
            w->registry.emplace_back(mover);
        }
        engine::Engine::Tick(kDt); // Start, and the frame time every step reads
        for (const auto& ref : w->registry)
            w->plain.push_back({0.f, 1.f, 0.f, 0.f, ref.Get()->rand});
        return w;
    }();
    return *world;
}

void RegistryStep() {
    const std::vector<engine::Ref<AnimHelper>> movers = Built().registry; // as SceneData steps them
    for (const engine::Ref<AnimHelper>& mover : movers)
        if (AnimHelper* m = mover.Get()) m->UpdateBySceneData();
}

void PlainStep() {
    const float dt = engine::Time::deltaTime();
    for (PlainMover& m : Built().plain) {
        m.timer += dt;
        m.alpha = AnimHelper::PingPong(m.timer + static_cast<float>(m.rand), 0.2f, 1.f);
        m.y = m.startY +
              engine::Mathf::SmoothStep(0.f, 0.5f, AnimHelper::PingPong(m.timer * 0.5f + static_cast<float>(m.rand), 0.f, 1.f));
    }
    benchmark::DoNotOptimize(Built().plain.data());
    benchmark::ClobberMemory();
}

void BM_RegistryMovers(benchmark::State& state) {
    Built();
    for (auto _ : state)
        RegistryStep();
}
BENCHMARK(BM_RegistryMovers);

void BM_PlainMovers(benchmark::State& state) {
    Built();
    for (auto _ : state)
        PlainStep();
}
BENCHMARK(BM_PlainMovers);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Built();
    RegistryStep(); // first steps outside the timing
    PlainStep();
    const auto [r, p] = bench::InterleavedMedians(15, 200, RegistryStep, PlainStep);
    std::printf("%d movers stepped by a registry: %.1f us, the same arithmetic on plain structs: %.1f us, ratio %.2f "
                "(goal <= 3.00)\n",
                kMovers, r / 1000.0, p / 1000.0, r / p);
    benchmark::Shutdown();
    engine::Engine::Reset();
    return 0;
}
