// Photo mode and the album on the sample main scene, each against a bare baseline timed in the
// same process, interleaved:
// - capture plus save (the capture's frame, its read-back and "share.png", then the copy into the
//   album folder with the gallery scan and the record) against a libpng encode of the same pixels
//   and a plain write of the bytes (goal: at most 2x);
// - an album of 40 photos from its opening until the last row shows its picture, against decoding
//   the 40 files back to back (goal: at most 1.5x), with the most pictures that reached rows in
//   one frame (goal: 1).

#include "BenchSupport.h"
#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "host/Host.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Png.h"
#include "platform/Texture.h"
#include "platform/UI.h"
#include "story/PhotoPage.h"
#include "ui/CameraPopup.h"
#include "ui/ShareManager.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kAlbum = 40;
constexpr int kMostFrames = 600;

struct World {
    std::unique_ptr<std::ostringstream> out;
    std::unique_ptr<host::Host> host;
    fs::path data;
    CameraPopup* photo = nullptr;
    PhotoPage* album = nullptr;
    bool ok = false;
};

World& Built() {
    static World world = [] {
        World w;
        w.data = fs::temp_directory_path() / ("nibu-bench-photo-" + std::to_string(::getpid()));
        fs::remove_all(w.data);
        w.out = std::make_unique<std::ostringstream>();
        w.host = std::make_unique<host::Host>(bench::SampleRunOptions(w.data, "2026-03-01T13:05:09"), *w.out);
        if (w.host->Start() != host::Host::kExitOk || !GameManager::instance) return w;
        for (int i = 0; i < 600 && !GameManager::instance->gameInit; ++i)
            w.host->RunFrames(1);
        SaveManager::save.tutorialProgress = 5;
        SaveManager::save.helpViewed = true;
        w.host->RunFrames(120); // the first fade-in
        if (engine::GameObject* go = engine::GameObject::FindByPath("PhotoCanvas/CameraPopup", true))
            w.photo = go->GetComponent<CameraPopup>();
        if (engine::GameObject* go = engine::GameObject::FindByPath("Canvas/PhotoPage", true))
            w.album = go->GetComponent<PhotoPage>();
        if (!w.photo || !w.album) return w;
        w.photo->Open();
        w.host->RunFrames(40);
        w.ok = true;
        return w;
    }();
    return world;
}

/// One capture and its save.
void CaptureAndSave(World& w) {
    w.photo->Capture();
    w.host->RunFrames(1);
    w.photo->SavePic();
}

/// The baseline: the same pixels encoded by libpng and written to a file.
void EncodeAndWrite(const engine::Texture& pixels, const fs::path& file) {
    std::string bytes;
    engine::Png::EncodeTexture(pixels, bytes);
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Album rows whose picture is shown now.
int RowsWithPictures(const PhotoPage& album) {
    int n = 0;
    for (const auto& [id, display] : album.mDict) {
        const engine::GameObject* row = display->itemObj.Get();
        const engine::Image* photo = display->photo.Get();
        if (row && row->activeSelf() && photo && photo->spriteObject) ++n;
    }
    return n;
}

struct AlbumRun {
    int frames = 0;
    int mostPerFrame = 0;
    bool complete = false;
};

/// Opens the album and runs frames until every row shows its picture; then closes it.
AlbumRun OpenAlbum(World& w) {
    AlbumRun run;
    // Pictures from an earlier opening must not count: the rows start empty.
    for (const auto& [id, display] : w.album->mDict)
        if (engine::Image* photo = display->photo.Get()) photo->spriteObject.reset();
    w.album->Open();
    int shown = 0;
    while (shown < kAlbum && run.frames < kMostFrames) {
        w.host->RunFrames(1);
        ++run.frames;
        const int now = RowsWithPictures(*w.album);
        run.mostPerFrame = std::max(run.mostPerFrame, now - shown);
        shown = now;
    }
    run.complete = shown >= kAlbum;
    w.album->Close();
    return run;
}

void BM_CaptureAndSave(benchmark::State& state) {
    World& w = Built();
    if (!w.ok) {
        state.SkipWithError("the sample main scene did not start with photo mode");
        return;
    }
    for (auto _ : state)
        CaptureAndSave(w);
}
BENCHMARK(BM_CaptureAndSave)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    World* built = bench::RunBenchmarksThenBuild(argc, argv, Built, "photo: the sample main scene did not start with photo mode");
    if (!built) return 1;
    World& w = *built;

    // Capture plus save against encode plus write; the first of each outside the timer.
    CaptureAndSave(w);
    const std::shared_ptr<engine::Texture> pixels = w.photo->photoDisplay->textureObject;
    if (!pixels) {
        std::fprintf(stderr, "photo: the capture made no picture\n");
        return 1;
    }
    const fs::path baselineFile = w.data / "baseline.png";
    EncodeAndWrite(*pixels, baselineFile);
    const auto [capture, encode] = bench::InterleavedMedians(
        9, 5, [&] { CaptureAndSave(w); }, [&] { EncodeAndWrite(*pixels, baselineFile); });
    std::printf("capture + save of %dx%d: %.2f ms; libpng encode + write: %.2f ms; ratio %.2f (goal <= 2.00)\n", pixels->width(),
                pixels->height(), capture / 1e6, encode / 1e6, capture / encode);

    // An album of 40 photos of the capture's size.
    w.photo->Close();
    w.host->RunFrames(2);
    const fs::path folder = fs::path(engine::Device::PersistentDataPath()) / "SaveImage";
    fs::remove_all(folder);
    fs::create_directories(folder);
    SaveManager::save.photoSaves.emplace();
    std::vector<fs::path> files;
    for (int i = 0; i < kAlbum; ++i) {
        const std::string name = "photo " + std::to_string(i) + ".png";
        fs::copy_file(baselineFile, folder / name);
        files.push_back(folder / name);
        SaveManager::save.photoSaves->push_back({GameManager::CurrentTime(), name});
    }
    const auto decodeAll = [&] {
        for (const fs::path& f : files)
            benchmark::DoNotOptimize(engine::Png::LoadFile(f.string()));
    };
    AlbumRun run = OpenAlbum(w);
    decodeAll();
    const auto [album, decode] = bench::InterleavedMedians(
        5, 1, [&] { run = OpenAlbum(w); }, decodeAll);
    std::printf("album of %d: last picture after %d frames, %.2f ms; %d decodes back to back: %.2f ms; ratio %.2f "
                "(goal <= 1.50); most pictures in one frame: %d (goal 1)%s\n",
                kAlbum, run.frames, album / 1e6, kAlbum, decode / 1e6, album / decode, run.mostPerFrame,
                run.complete ? "" : "; warning: not every row got its picture");

    benchmark::Shutdown();
    w.host.reset();
    engine::Engine::Reset();
    fs::remove_all(w.data);
    return 0;
}
