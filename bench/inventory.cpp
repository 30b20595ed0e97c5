// One drag frame of the inventory grid over a 240-entry inventory (the hover test, one shift of
// the dragged entry, the slots refreshed) against the same frame with the grid shown and no drag,
// timed interleaved in the same run. Goal: at most 3 times the baseline and under 1 ms.

#include "BenchSupport.h"
#include "core/GameManagerSave.h"
#include "core/Item.h"
#include "core/NibuItemData.h"
#include "core/SaveManager.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "support/BagGrid.h"
#include "ui/ItemsMenu.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 240;

engine::Vector2 Centre(const engine::Component* c) {
    return dynamic_cast<engine::RectTransform&>(c->gameObject().transform()).ScreenRect().center();
}

void Frame() {
    engine::Engine::Tick(1.f / 60.f);
}

/// The bag menu's grid over 240 entries, open and refreshed; null when the sample content is missing.
ItemsMenu* BuildBag() {
    engine::Engine::Reset();
    engine::Resources::SetContentDir(NIBU_CONTENT_DIR);
    engine::Device::SetScreenSize(1080, 1920);
    const NibuItemData* catalogue = NibuItemData::Instance();
    if (!catalogue) return nullptr;
    std::vector<std::string> names;
    for (const Item& item : catalogue->items)
        if (!item.hidden && !item.name.EN.empty()) names.push_back(item.name.EN);
    engine::List<GameManager::InventoryItem> slots;
    for (int i = 0; i < kEntries; ++i)
        slots.push_back({names[static_cast<std::size_t>(i) % names.size()], 1 + i % 3});
    SaveManager::save.inventoryItems = std::move(slots);

    ItemsMenu* bag = &bagtest::BuildBagGrid();
    ItemScroll& grid = bag->itemScroll;
    bag->itemsOpened = true;
    grid.Check();
    for (int i = 0; i < 3; ++i)
        Frame(); // the first frames wake every slot: outside the timer
    return grid.inventorySlots.size() >= static_cast<std::size_t>(kEntries) ? bag : nullptr;
}

struct Figures {
    double dragNs = 0, shownNs = 0;
};

Figures Measure() {
    ItemsMenu* bag = BuildBag();
    if (!bag) return {};
    ItemScroll& grid = bag->itemScroll;
    const engine::Vector2 over[2] = {Centre(grid.inventorySlots[5].background.Get()),
                                     Centre(grid.inventorySlots[6].background.Get())};
    // No drag: the grid shown, the finger still off the grid.
    engine::Input::QueuePress({20.f, 20.f});
    Frame();
    int side = 0;
    const auto shown = [] { Frame(); };
    const auto drag = [&] {
        // Each frame the finger lands on the other slot: one hover test, one shift, one refresh.
        engine::Input::QueueMove(over[side]);
        side ^= 1;
        Frame();
    };
    // Both sides are timed on the same scene: the drag is started and ended around its rounds.
    std::vector<double> a, b;
    for (int run = 0; run < 9; ++run) {
        b.push_back(bench::NanosPerCall(200, shown));
        engine::Input::QueueRelease();
        Frame();
        engine::Input::QueuePress(Centre(grid.inventorySlots[0].itemDisplay.Get()));
        for (int i = 0; i < 40 && !grid.dragging; ++i)
            Frame();
        if (!grid.dragging) return {};
        a.push_back(bench::NanosPerCall(200, drag));
        engine::Input::QueueRelease();
        Frame();
        engine::Input::QueuePress({20.f, 20.f});
        Frame();
    }
    return {bench::Median(a), bench::Median(b)};
}

void BM_DragFrame(benchmark::State& state) {
    ItemsMenu* bag = BuildBag();
    if (!bag) {
        state.SkipWithError("no grid");
        return;
    }
    engine::Input::QueuePress(Centre(bag->itemScroll.inventorySlots[0].itemDisplay.Get()));
    for (int i = 0; i < 40; ++i)
        Frame();
    const engine::Vector2 over[2] = {Centre(bag->itemScroll.inventorySlots[5].background.Get()),
                                     Centre(bag->itemScroll.inventorySlots[6].background.Get())};
    int side = 0;
    for (auto _ : state) {
        engine::Input::QueueMove(over[side]);
        side ^= 1;
        Frame();
    }
}
BENCHMARK(BM_DragFrame);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const Figures f = Measure();
    if (f.dragNs <= 0 || f.shownNs <= 0) {
        std::fprintf(stderr, "inventory: the grid was not built or the drag did not start (templates InventoryUI/*?)\n");
        return 1;
    }
    std::printf("inventory drag frame over %d entries: %.1f us, shown without a drag %.1f us, ratio %.2f (goal <= 3.00, "
                "< 1000 us)\n",
                kEntries, f.dragNs / 1000.0, f.shownNs / 1000.0, f.dragNs / f.shownNs);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
