// The photo album's decoding: 40 saved photos (screen-size PNG files in the album folder) read
// and decoded back to back is the baseline. Measured against it: AsyncImageLoader filling 40 images
// with the same files, one load at a time, each through a file:// request served on the next frame,
// timed until the last image shows (frames of an otherwise empty world included). Prints the ratio
// of the medians of interleaved runs, and the most loads started in one frame.

#include "BenchSupport.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Png.h"
#include "platform/Texture.h"
#include "platform/UI.h"
#include "ui/AsyncImageLoader.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kPhotos = 40;
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

class LoaderHost : public engine::Behaviour {};

struct Album {
    fs::path data;
    std::vector<std::string> names; ///< file names in the album folder
    std::vector<engine::Image*> rows;
    LoaderHost* host = nullptr;
    int mostStartsInAFrame = 0;
    bool ok = false;
};

/// A picture like a capture: sky and ground bands, a few flat sprites, a soft gradient.
std::shared_ptr<engine::Texture> PhotoLike(int seed) {
    auto t = engine::Texture::Create(kWidth, kHeight, "photo");
    for (int y = 0; y < kHeight; ++y) {
        const std::uint8_t sky = static_cast<std::uint8_t>(120 + y * 100 / kHeight);
        engine::Color32 c = y < kHeight / 3 ? engine::Color32{60, 140, 40, 255} : engine::Color32{90, 150, sky, 255};
        for (int x = 0; x < kWidth; ++x)
            t->SetPixel(x, y, c);
    }
    for (int i = 0; i < 12; ++i) {
        const int x = (seed * 131 + i * 97) % (kWidth - 200), y = (seed * 71 + i * 151) % (kHeight - 200);
        t->BlendRect({x, y, 80 + i * 10, 60 + i * 12}, engine::Color(0.1f * (i % 10), 0.5f, 1.f - 0.08f * i, 0.8f));
    }
    return t;
}

Album& Built() {
    static Album album = [] {
        Album a;
        engine::Log::SetEcho(false);
        a.data = fs::temp_directory_path() / ("nibu-bench-images-" + std::to_string(::getpid()));
        fs::remove_all(a.data);
        fs::create_directories(a.data / "SaveImage");
        engine::Engine::Reset();
        engine::Device::SetPersistentDataPath(a.data.string());
        for (int i = 0; i < kPhotos; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "2026-03-%02d 01:05:%02d.png", 1 + i % 28, i);
            if (!engine::Png::SaveFile(*PhotoLike(i), (a.data / "SaveImage" / name).string())) return a;
            a.names.push_back(name);
        }
        a.host = engine::GameObject::Create("UIController").AddComponent<LoaderHost>();
        for (int i = 0; i < kPhotos; ++i)
            a.rows.push_back(engine::GameObject::Create("Row" + std::to_string(i)).AddComponent<engine::Image>());
        AsyncImageLoader::shareInstance();
        a.ok = true;
        return a;
    }();
    return album;
}

void DecodeAll() {
    Album& a = Built();
    for (const std::string& name : a.names) {
        auto texture = engine::Png::LoadFile((a.data / "SaveImage" / name).string());
        benchmark::DoNotOptimize(texture);
    }
}

void LoadAlbum() {
    Album& a = Built();
    AsyncImageLoader& loader = AsyncImageLoader::shareInstance();
    for (int i = 0; i < kPhotos; ++i)
        loader.loadImageCached(a.host, a.names[static_cast<std::size_t>(i)], a.rows[static_cast<std::size_t>(i)]);
    while (!AsyncImageLoader::taskDic.empty() || loader.getCurrentTaskCount() > 0) {
        const std::size_t before = engine::Log::Entries().size();
        engine::Engine::Tick(1.f / 60.f);
        int starts = 0;
        const auto entries = engine::Log::Entries();
        for (std::size_t i = before; i < entries.size(); ++i)
            starts += entries[i].text.rfind("AsyncImageLoader LoadFromSD", 0) == 0;
        a.mostStartsInAFrame = std::max(a.mostStartsInAFrame, starts);
    }
    engine::Log::Clear();
}

void BM_DecodeFortyFiles(benchmark::State& state) {
    if (!Built().ok) {
        state.SkipWithError("the album files could not be written");
        return;
    }
    for (auto _ : state)
        DecodeAll();
}
BENCHMARK(BM_DecodeFortyFiles)->Unit(benchmark::kMillisecond);

void BM_LoaderFillsFortyImages(benchmark::State& state) {
    if (!Built().ok) {
        state.SkipWithError("the album files could not be written");
        return;
    }
    for (auto _ : state)
        LoadAlbum();
}
BENCHMARK(BM_LoaderFillsFortyImages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    Album* built = bench::RunBenchmarksThenBuild(argc, argv, Built, "images: the album files could not be written");
    if (!built) return 1;
    Album& album = *built;
    LoadAlbum(); // the first run outside the timing
    const auto [loaded, decoded] = bench::InterleavedMedians(7, 1, LoadAlbum, DecodeAll);
    std::printf("%d photos of %d x %d: the loader fills them in %.1f ms, decoding the files back to back takes %.1f ms, "
                "ratio %.2f (goal <= 1.50); most loads started in one frame: %d (goal <= 1)\n",
                kPhotos, kWidth, kHeight, loaded / 1e6, decoded / 1e6, loaded / decoded, album.mostStartsInAFrame);
    benchmark::Shutdown();
    engine::Engine::Reset();
    fs::remove_all(album.data);
    return album.mostStartsInAFrame <= 1 ? 0 : 1;
}
