// The main scene's UI tick (UIController::UIUpdate: the HUD menu and counter animating, every page's
// UIUpdate, the current location's registry with its markers) with 200 bound world icons, against a plain loop making
// the same 200 visibility steps (UIWorldItem::UpdateTransform) on the same icons. Prints the ratio
// of the medians of interleaved runs (the goal is at most 1.5x).

#include "BenchSupport.h"
#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "host/Host.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "ui/CameraManager.h"
#include "ui/UIController.h"
#include "ui/UIIcon.h"
#include "ui/UIIndicator.h"
#include "ui/UIWorldItem.h"
#include "world/SceneData.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kIcons = 200;

struct World {
    std::unique_ptr<std::ostringstream> out;
    std::unique_ptr<host::Host> host;
    std::vector<UIWorldItem*> pins; ///< the bound icons' pinning elements
    bool ok = false;
};

host::Options MakeOptions(const fs::path& data) {
    return bench::SampleRunOptions(data, "2026-03-02T10:00:00");
}

/// The main scene with its first location up and faded in, and 200 more markers bound in the
/// current registry: half of them over the view, half beside it.
World& Built() {
    static World world = [] {
        World w;
        const fs::path data = fs::temp_directory_path() / ("nibu-bench-ui-" + std::to_string(::getpid()));
        fs::remove_all(data);
        w.out = std::make_unique<std::ostringstream>();
        w.host = std::make_unique<host::Host>(MakeOptions(data), *w.out);
        if (w.host->Start() != host::Host::kExitOk || !GameManager::instance) return w;
        for (int i = 0; i < 600 && !GameManager::instance->gameInit; ++i)
            w.host->RunFrames(1);
        SaveManager::save.tutorialProgress = 5;
        w.host->RunFrames(120); // the first fade-in
        SceneData* registry = SceneData::currentScene.Get();
        if (!registry || !UIController::instance) return w;
        const float cameraX =
            GameManager::instance->cameraManager ? GameManager::instance->cameraManager->transform().position().x : 0.f;
        for (int i = 0; i < kIcons; ++i) {
            engine::GameObject& go = engine::GameObject::Create("BenchIcon" + std::to_string(i), registry->gameObject().scene());
            const float x = (i % 2 == 0) ? cameraX - 2.f + 0.02f * static_cast<float>(i) : cameraX + 20.f + static_cast<float>(i);
            go.transform().SetPosition({x, -3.f + 0.03f * static_cast<float>(i), 0.f});
            auto* marker = go.AddComponent<BasicIndicator>();
            registry->uiIndicators.emplace_back(marker);
            marker->Load();
            if (BasicIcon* icon = marker->cache.Get())
                if (UIWorldItem* pin = icon->GetUIWorldItem()) w.pins.push_back(pin);
        }
        // The first ticks settle the icons' shown states: outside the timer.
        for (int i = 0; i < 3; ++i)
            UIController::instance->UIUpdate();
        w.ok = static_cast<int>(w.pins.size()) == kIcons;
        return w;
    }();
    return world;
}

/// One UI tick; the side menu and the carrot counter open and close by turns, so the HUD is always
/// animating.
void UITick() {
    static int ticks = 0;
    UIController& ui = *UIController::instance;
    if (++ticks % 30 == 0) {
        ui.menuOpened = !ui.menuOpened;
        ui.coinsOpened = !ui.coinsOpened;
    }
    ui.UIUpdate();
}

void PlainLoop(const std::vector<UIWorldItem*>& pins) {
    for (UIWorldItem* pin : pins)
        pin->UpdateTransform();
}

void BM_UITick(benchmark::State& state) {
    if (!Built().ok) {
        state.SkipWithError("the sample main scene did not start");
        return;
    }
    for (auto _ : state)
        UITick();
}
BENCHMARK(BM_UITick);

void BM_PlainVisibilitySteps(benchmark::State& state) {
    if (!Built().ok) {
        state.SkipWithError("the sample main scene did not start");
        return;
    }
    const auto& pins = Built().pins;
    for (auto _ : state) {
        PlainLoop(pins);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVisibilitySteps);

} // namespace

int main(int argc, char** argv) {
    World* built = bench::RunBenchmarksThenBuild(
        argc, argv, Built, "ui: the sample main scene did not start with " + std::to_string(kIcons) + " bound icons");
    if (!built) return 1;
    World& world = *built;
    // Interleaved runs in the same process, so both sides see the same machine state.
    const auto [t, p] = bench::InterleavedMedians(15, 200, UITick, [&] {
        PlainLoop(world.pins);
        benchmark::ClobberMemory();
    });
    std::printf("UI tick with %d bound icons: %.1f us, the same %d visibility steps in a plain loop: %.1f us, ratio %.2f "
                "(goal <= 1.50)\n",
                kIcons, t / 1000.0, kIcons, p / 1000.0, t / p);
    benchmark::Shutdown();
    world.host.reset();
    engine::Engine::Reset();
    return 0;
}
