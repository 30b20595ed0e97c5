// Main-scene frames while a harvest's 50 carrot pickups fly to the counter, with the market's shop
// page and the item popup's buy view open, against the same harvest frames with neither open, in
// interleaved runs of the same process. Prints the ratio of the medians per flight frame (the goal
// is at most 2x) and the median time of the frame that spawns the pickups, on each side.

#include "BenchSupport.h"
#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "economy/CarrotBurst.h"
#include "economy/ShopUIPage.h"
#include "host/Host.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "ui/ShopPopup.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kHarvest = 50;     // carrots, one pickup each
constexpr int kMostFrames = 600; // a flight that has not landed by then is reported

struct World {
    std::unique_ptr<std::ostringstream> out;
    std::unique_ptr<host::Host> host;
    ShopUIPage* shop = nullptr;
    ShopPopup* popup = nullptr;
    bool ok = false;
};

int PickupsInFlight() {
    int n = 0;
    for (const CarrotBurst* pickup : engine::Object::FindObjectsOfType<CarrotBurst>(true))
        if (!pickup->IsPendingDestroy()) ++n;
    return n;
}

void SetOpen(World& w, bool open) {
    if (open) {
        if (!w.shop->IsVisible()) w.shop->Open();
        // The first stall with stock: a dealt stall can be empty.
        for (int stall = 0; stall < 3 && !w.popup->IsVisible(); ++stall)
            w.shop->BuyItem(stall);
    } else {
        if (w.popup->IsVisible()) w.popup->Close();
        if (w.shop->IsVisible()) w.shop->Close();
    }
    w.host->RunFrames(2);
}

World& Built() {
    static World world = [] {
        World w;
        const fs::path data = fs::temp_directory_path() / ("nibu-bench-harvest-" + std::to_string(::getpid()));
        fs::remove_all(data);
        w.out = std::make_unique<std::ostringstream>();
        w.host = std::make_unique<host::Host>(bench::SampleRunOptions(data, "2026-03-02T10:00:00"), *w.out);
        if (w.host->Start() != host::Host::kExitOk || !GameManager::instance) return w;
        for (int i = 0; i < 600 && !GameManager::instance->gameInit; ++i)
            w.host->RunFrames(1);
        SaveManager::save.tutorialProgress = 5;
        SaveManager::save.carrots = 100000; // the stall's price is always affordable
        w.host->RunFrames(120);             // the first fade-in
        if (engine::GameObject* go = engine::GameObject::FindByPath("SceneCanvas/Market Stall", true))
            w.shop = go->GetComponent<ShopUIPage>();
        if (engine::GameObject* go = engine::GameObject::FindByPath("Canvas/ShopPopup", true))
            w.popup = go->GetComponent<ShopPopup>();
        if (!w.shop || !w.popup) return w;
        SetOpen(w, true);
        w.ok = w.shop->IsVisible() && w.popup->IsVisible();
        SetOpen(w, false);
        return w;
    }();
    return world;
}

struct Side {
    bool open = false;
    std::vector<double> spawnNs; ///< the spawning frame of each harvest
    int flightFrames = 0;        ///< frames of the last flight
    bool landed = true;          ///< every flight landed within kMostFrames
};

/// One harvest: the spawning frame (timed on its own too), then frames until every pickup landed.
void Harvest(World& w, Side& side) {
    const auto start = std::chrono::steady_clock::now();
    GameManager::instance->SpawnCarrots(kHarvest, {0.f, -3.f, -1.f}, false);
    w.host->RunFrames(1);
    side.spawnNs.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    int frames = 1;
    while (PickupsInFlight() > 0 && frames < kMostFrames) {
        w.host->RunFrames(1);
        ++frames;
    }
    side.flightFrames = frames;
    side.landed = side.landed && PickupsInFlight() == 0;
}

void BM_HarvestWithShopAndPopup(benchmark::State& state) {
    World& w = Built();
    if (!w.ok) {
        state.SkipWithError("the sample main scene did not start with its market shop and popup");
        return;
    }
    Side side{true};
    SetOpen(w, true);
    for (auto _ : state)
        Harvest(w, side);
    SetOpen(w, false);
}
BENCHMARK(BM_HarvestWithShopAndPopup)->Unit(benchmark::kMillisecond);

void BM_HarvestAlone(benchmark::State& state) {
    World& w = Built();
    if (!w.ok) {
        state.SkipWithError("the sample main scene did not start with its market shop and popup");
        return;
    }
    Side side{false};
    for (auto _ : state)
        Harvest(w, side);
}
BENCHMARK(BM_HarvestAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    World* built = bench::RunBenchmarksThenBuild(argc, argv, Built,
                                                 "harvest: the sample main scene did not start with its market shop and popup");
    if (!built) return 1;
    World& w = *built;
    // The first harvest on each side warms caches and pools: outside the timer.
    Side open{true}, closed{false};
    SetOpen(w, true);
    Harvest(w, open);
    SetOpen(w, false);
    Harvest(w, closed);
    open.spawnNs.clear();
    closed.spawnNs.clear();

    const auto [withOpen, alone] = bench::InterleavedMedians(
        9, 1,
        [&] {
            SetOpen(w, true);
            Harvest(w, open);
        },
        [&] {
            SetOpen(w, false);
            Harvest(w, closed);
        });
    // Each timed call also runs the two settling frames of SetOpen.
    const double perOpen = withOpen / (open.flightFrames + 2), perAlone = alone / (closed.flightFrames + 2);
    std::printf("harvest of %d pickups: %d frames with the shop and popup open, %.1f us a frame; %d frames without, "
                "%.1f us a frame; ratio %.2f (goal <= 2.00)\n",
                kHarvest, open.flightFrames, perOpen / 1000.0, closed.flightFrames, perAlone / 1000.0, perOpen / perAlone);
    std::printf("spawning frame: %.1f us with the shop and popup open, %.1f us without\n", bench::Median(open.spawnNs) / 1000.0,
                bench::Median(closed.spawnNs) / 1000.0);
    if (!open.landed || !closed.landed) std::printf("warning: a flight had not landed after %d frames\n", kMostFrames);
    benchmark::Shutdown();
    w.host.reset();
    engine::Engine::Reset();
    return 0;
}
