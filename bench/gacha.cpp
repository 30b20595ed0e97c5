// A page flip of the collection book (the paged view's next or previous page and the slots moved
// by MoveImages) in a 900-entry book against a 27-entry one, both drawing on the same three sprite
// sheets of the sample content. The book keeps 27 slots whatever its size, so the ratio of the
// medians of interleaved runs should stay near 1 (the goal is at most 1.5x), and the sheet ring
// never holds more than three sheets.

#include "BenchSupport.h"
#include "core/GameManagerSave.h"
#include "core/NibuGachaItemData.h"
#include "core/SaveManager.h"
#include "economy/GachaSlot.h"
#include "economy/GachaponManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "ui/SnappingScrollRect.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Book {
    std::unique_ptr<NibuGachaItemData> catalogue;
    GachaponManager* page = nullptr;
    int from = 0; ///< the flips go from this page to the next and back
};

constexpr const char* kSheets[][2] = {{"Village", "acorn"}, {"City", "taxi"}, {"Yukiyama", "snowman"}};

Book MakeBook(int entries) {
    Book book;
    book.catalogue = std::make_unique<NibuGachaItemData>();
    for (int i = 0; i < entries; ++i) {
        GachaItem item;
        item.name.EN = "Entry " + std::to_string(i);
        item.resource = {kSheets[i % 3][0], kSheets[i % 3][1]};
        book.catalogue->gachaItems.push_back(item);
    }
    engine::ConstructionScope scope;
    engine::GameObject& root = engine::GameObject::Create("Book" + std::to_string(entries));
    root.AddComponent<engine::RectTransform>();
    root.SetActive(false);
    GachaponManager& page = *root.AddComponent<GachaponManager>();
    page.nibuGachaItemData = book.catalogue.get();
    page.genericGachaPage = engine::Template{"GachaUI/GachaPage"};
    engine::GameObject& viewObject = engine::GameObject::Create("View", &root);
    viewObject.AddComponent<engine::RectTransform>();
    SnappingScrollRect& view = *viewObject.AddComponent<SnappingScrollRect>();
    view.xSnapOffset = 1080.f;
    view.content = engine::GameObject::Create("Content", &viewObject).AddComponent<engine::RectTransform>();
    page.pagesView = &view;
    for (int i = 0; i < GachaponManager::kSlotCount; ++i) {
        engine::GameObject& s = engine::GameObject::Create("Slot" + std::to_string(i), &root);
        s.AddComponent<engine::RectTransform>();
        GachaSlot& slot = *s.AddComponent<GachaSlot>();
        slot.gachaArt = s.AddComponent<engine::Image>();
        slot.silhouette = engine::GameObject::Create("Silhouette", &s).AddComponent<engine::RawImage>();
        slot.name = engine::GameObject::Create("Name", &s).AddComponent<engine::Text>();
        slot.newGacha = engine::GameObject::Create("New", &s).AddComponent<engine::ParticleSystem>();
        page.gachaSlots.emplace_back(&slot);
    }
    book.page = &page;
    return book;
}

struct Books {
    Book big, small;
    bool ok = false;
};

Books& Built() {
    static Books books = [] {
        Books b;
        engine::Engine::Reset();
        engine::Log::SetEcho(false);
        engine::Resources::SetContentDir(NIBU_CONTENT_DIR);
        engine::Resources::LoadDataAssets(nullptr);
        SaveManager::save = GameManager::Save{};
        for (int n = 0; n < 900; n += 7)
            SaveManager::SaveGacha(n);
        b.big = MakeBook(900);
        b.small = MakeBook(27);
        b.big.from = 50;
        b.small.from = 1;
        for (Book* book : {&b.big, &b.small}) {
            book->page->Open();
            for (int p = 0; p < book->from; ++p)
                book->page->pagesView->NextPage();
        }
        b.ok = b.big.page->pages.size() == 100 && b.small.page->pages.size() == 3;
        return b;
    }();
    return books;
}

/// One flip forward or back, alternately; the page's next/previous events run MoveImages.
void Flip(Book& book) {
    SnappingScrollRect& view = *book.page->pagesView;
    if (view.PageNumber() == book.from)
        view.NextPage();
    else
        view.PrevPage();
}

void BM_Flip900(benchmark::State& state) {
    if (!Built().ok) {
        state.SkipWithError("the books were not built");
        return;
    }
    for (auto _ : state)
        Flip(Built().big);
}
BENCHMARK(BM_Flip900);

void BM_Flip27(benchmark::State& state) {
    if (!Built().ok) {
        state.SkipWithError("the books were not built");
        return;
    }
    for (auto _ : state)
        Flip(Built().small);
}
BENCHMARK(BM_Flip27);

} // namespace

int main(int argc, char** argv) {
    Books* built = bench::RunBenchmarksThenBuild(
        argc, argv, Built, "gacha: the books were not built (is the page template GachaUI/GachaPage there?)");
    if (!built) return 1;
    Books& books = *built;
    const auto [big, small] = bench::InterleavedMedians(
        15, 400, [&] { Flip(books.big); }, [&] { Flip(books.small); });
    const int held = std::max(books.big.page->SheetsHeld(), books.small.page->SheetsHeld());
    std::printf("book page flip: 900 entries %.1f us, 27 entries %.1f us, ratio %.2f (goal <= 1.50); sheets held at most %d "
                "(goal <= 3)\n",
                big / 1000.0, small / 1000.0, big / small, held);
    benchmark::Shutdown();
    engine::Engine::Reset();
    return held <= GachaponManager::kCachedSheets ? 0 : 1;
}
