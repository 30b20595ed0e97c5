/*
 * Checks the album image loader in two ways: through a fake texture source that answers only on
 * demand, and through the engine's own source reading real files. In the fixture, Ask queues a
 * file for a slot, Deliver or Refuse settles a request the loader has started, and Tick then runs
 * frames so that the load can end and the next one begin. The task table and the task count belong
 * to the shared loader, so the tests read them directly to see what is queued and what is running.
 * A request's index counts started loads, not asked ones, which matters wherever a task is dropped
 * or its file is missing.
 */
#include "ui/AsyncImageLoader.h"

#include "platform/Png.h"
#include "platform/Texture.h"
#include "platform/TextureRequest.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"
#include "support/PngFiles.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::Image;
using engine::TextureRequest;

/// A texture source that answers only when the test says so, recording every request.
class SlowSource : public engine::TextureRequestSource {
  public:
    // Neither completes nor fails the request, so the load stays pending over as many frames as
    // the test likes.
    void Start(const std::shared_ptr<TextureRequest>& request) override { requests.push_back(request); }

    /// Completes request i with a w x 1 texture.
    void Deliver(std::size_t i, int width = 3) {
        // A failed ASSERT leaves only this helper, not the test that called it, so later
        // expectations still run.
        ASSERT_LT(i, requests.size());
        // The width serves as a marker: giving each delivery its own width lets Shown tell which
        // load filled a slot.
        requests[i]->Complete(engine::Texture::Create(width, 1, requests[i]->url()));
    }
    // Fails request i with the given text, which the loader is expected to log as an error before
    // it calls the slot's error callback.
    void Refuse(std::size_t i, std::string error) {
        ASSERT_LT(i, requests.size());
        requests[i]->Fail(std::move(error));
    }
    /// The file names asked for, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        // Keeps what follows the last slash. Without a slash, npos + 1 wraps to 0 and the whole
        // url is kept.
        for (const auto& r : requests)
            out.push_back(r->url().substr(r->url().rfind('/') + 1));
        return out;
    }

    // Finished requests stay in the list, so indexes never shift and a test can still look at a
    // request after the loader is done with it.
    std::vector<std::shared_ptr<TextureRequest>> requests;
};

// An empty component for the loader to run its routines on; deactivating its object ends them.
class LoaderHost : public engine::Behaviour {};

class AsyncImageLoaderTest : public enginetest::EngineFixture {
  protected:
    // The slow source must be in place before the first Ask, because a load can start inside that
    // call. The folder is made here because File writes into it.
    void SetUp() override {
        EngineFixture::SetUp();
        source = std::make_shared<SlowSource>();
        TextureRequest::SetSource(source);
        host = Make("UIController").AddComponent<LoaderHost>();
        loader = &AsyncImageLoader::shareInstance();
        std::filesystem::create_directories(AsyncImageLoader::cacheDir);
    }

    Image& Slot(const std::string& name) { return *Make(name).AddComponent<Image>(); }
    /// A file the loader will find (the slow source never reads it).
    void File(const std::string& name) const {
        // One byte is enough although it is no PNG: the loader only checks that the file exists,
        // and the picture comes from Deliver.
        gametest::WriteBytes(std::filesystem::path(AsyncImageLoader::cacheDir) / name, "x");
    }

    /// Asks for a file into a slot, recording "name ok" / "name error" in `events`.
    void Ask(Image& slot, const std::string& file) {
        // The callbacks run in later frames, after Ask has returned, so they hold their own copy
        // of the file name.
        loader->loadImageCached(
            host, file, &slot, [this, file] { events.push_back(file + " ok"); },
            [this, file] { events.push_back(file + " error"); });
        CheckCount();
    }
    // Steps one frame at a time so the limit is checked after each frame, not just at the end.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            CheckCount();
        }
    }
    // A place given back twice would take the count below 0, and a load started too early would
    // take it above maxTask.
    void CheckCount() const {
        const int count = loader->getCurrentTaskCount();
        EXPECT_GE(count, 0);
        EXPECT_LE(count, AsyncImageLoader::maxTask) << "never more than one load at a time";
    }
    // The keys in the table's own iteration order, which the tests compare with the order of
    // asking.
    static std::vector<std::string> TableKeys() {
        std::vector<std::string> keys;
        for (const auto& entry : AsyncImageLoader::taskDic)
            keys.push_back(entry.first);
        return keys;
    }
    // The width of the loaded picture, or -1 for a slot without one. It reads spriteObject only,
    // so an overrideSprite does not count.
    static int Shown(const Image& slot) { return slot.spriteObject ? slot.spriteObject->texture()->width() : -1; }

    std::shared_ptr<SlowSource> source;
    LoaderHost* host = nullptr;
    AsyncImageLoader* loader = nullptr;
    std::vector<std::string> events;
};

TEST_F(AsyncImageLoaderTest, LoadsOneFileAtATimeInTheOrderAsked) {
    EXPECT_EQ(AsyncImageLoader::cacheDir, DataDir().string() + "/SaveImage");
    for (const char* f : {"c.png", "a.png", "b.png"})
        File(f);
    Image& first = Slot("Row0");
    Image& second = Slot("Row1");
    Image& third = Slot("Row2");
    // Cleared so that the exact list below begins with the first Ask.
    engine::Log::Clear();
    Ask(first, "c.png");
    Ask(second, "a.png");
    Ask(third, "b.png");
    EXPECT_EQ(TableKeys(), (std::vector<std::string>{"c.png", "a.png", "b.png"})) << "insertion order, not sorted";
    EXPECT_EQ(source->Names(), std::vector<std::string>{"c.png"});
    EXPECT_EQ(loader->getCurrentTaskCount(), 1);

    std::vector<std::string> log;
    for (const auto& e : engine::Log::Entries())
        log.push_back(e.text);
    const std::string path = AsyncImageLoader::cacheDir + "/c.png";
    // The first Ask starts its load within the call. Each later one goes over the table again,
    // logging isLoading for c.png and one wait for each queued task: one after a.png, two after
    // b.png.
    EXPECT_THAT(log,
                testing::ElementsAre(
                    "Imgurlc.png--------------------------", "AsyncImageLoader loop---------", "Else------------------",
                    "AsyncImageLoader doTask--------count=1", "AsyncImageLoader LoadFromSD ---c.png", "path exists " + path,
                    "Imgurla.png--------------------------", "AsyncImageLoader loop---------", "Else------------------",
                    "AsyncImageLoader isLoading---------", "AsyncImageLoader wait---------",
                    "Imgurlb.png--------------------------", "AsyncImageLoader loop---------", "Else------------------",
                    "AsyncImageLoader isLoading---------", "AsyncImageLoader wait---------", "AsyncImageLoader wait---------"));

    Tick(3);
    EXPECT_EQ(source->Names(), std::vector<std::string>{"c.png"}) << "a slow request holds the queue";
    source->Deliver(0, 5);
    Tick();
    EXPECT_EQ(Shown(first), 5);
    EXPECT_EQ(first.spriteObject->pivot(), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(source->Names(), (std::vector<std::string>{"c.png", "a.png"}));
    // The source's list still holds the request itself, so a null texture here means the loader
    // let go of the texture, not that the request is gone.
    EXPECT_EQ(source->requests[0]->texture(), nullptr) << "the request is released";
    source->Deliver(1, 6);
    Tick();
    source->Deliver(2, 7);
    Tick();
    EXPECT_EQ(Shown(second), 6);
    EXPECT_EQ(Shown(third), 7);
    EXPECT_EQ(events, (std::vector<std::string>{"c.png ok", "a.png ok", "b.png ok"}));
    EXPECT_TRUE(AsyncImageLoader::taskDic.empty());
    EXPECT_EQ(loader->getCurrentTaskCount(), 0);
    EXPECT_EQ(engine::Log::Entries().back().text, "0-------------------------------");
}

// The table has one entry per file name, so the second Ask replaces the first task while that
// task's load goes on outside the table. The end of the old load must not remove the new entry, or
// the second slot would stay empty.
TEST_F(AsyncImageLoaderTest, AFileAskedTwiceMidLoadLoadsForBoth) {
    File("same.png");
    File("other.png");
    Image& a = Slot("Row0");
    Image& b = Slot("Row1");
    Ask(a, "same.png");
    Tick();
    engine::Log::Clear();
    Ask(b, "same.png");
    EXPECT_EQ(engine::Log::Entries().front().text, "containsKey");
    EXPECT_EQ(loader->getCurrentTaskCount(), 1) << "the replaced task's load still runs and keeps its place";
    EXPECT_EQ(source->requests.size(), 1u) << "no second load beside the first";
    ASSERT_NE(AsyncImageLoader::FindTask("same.png"), nullptr);
    EXPECT_EQ(AsyncImageLoader::FindTask("same.png")->image.Get(), &b);
    EXPECT_FALSE(AsyncImageLoader::FindTask("same.png")->isLoading);

    source->Deliver(0, 4);
    Tick();
    EXPECT_EQ(Shown(a), 4) << "the first load finishes and fills its image";
    ASSERT_NE(AsyncImageLoader::FindTask("same.png"), nullptr) << "its end leaves the newer task alone";
    // The second load starts in the same frame in which the first one ends.
    EXPECT_EQ(source->Names(), (std::vector<std::string>{"same.png", "same.png"}));
    Ask(a, "other.png"); // queued behind the second load
    source->Deliver(1, 8);
    Tick();
    EXPECT_EQ(Shown(b), 8);
    EXPECT_EQ(source->Names(), (std::vector<std::string>{"same.png", "same.png", "other.png"}));
    // other.png has no event because its request was started but not answered.
    EXPECT_EQ(events, (std::vector<std::string>{"same.png ok", "same.png ok"}));
}

TEST_F(AsyncImageLoaderTest, HiddenSlotsMissingFilesAndErrors) {
    for (const char* f : {"a.png", "hidden.png", "bad.png", "last.png"})
        File(f);
    Image& a = Slot("Row0");
    Image& hidden = Slot("Row1");
    Image& missing = Slot("Row2");
    Image& bad = Slot("Row3");
    Image& last = Slot("Row4");
    Ask(a, "a.png");
    Ask(hidden, "hidden.png");
    hidden.gameObject().SetActive(false);
    Ask(missing, "gone.png"); // the next request drops the hidden slot's task
    Ask(bad, "bad.png");
    Ask(last, "last.png");
    EXPECT_EQ(TableKeys(), (std::vector<std::string>{"a.png", "gone.png", "bad.png", "last.png"}));

    source->Deliver(0);
    Tick(); // a.png done; gone.png starts and finds no file
    EXPECT_EQ(source->Names(), std::vector<std::string>{"a.png"});
    // Even without a file, gone.png holds the only place until the next frame, so bad.png has not
    // been requested yet.
    EXPECT_EQ(loader->getCurrentTaskCount(), 1);
    Tick(); // gone.png ends after its frame, silently; bad.png starts
    EXPECT_EQ(source->Names(), (std::vector<std::string>{"a.png", "bad.png"}));
    engine::Log::Clear();
    source->Refuse(1, "bad.png: damaged PNG (IDAT: CRC error)");
    Tick();
    EXPECT_EQ(engine::Log::Entries().front().text, "bad.png: damaged PNG (IDAT: CRC error)");
    EXPECT_EQ(engine::Log::Entries().front().level, engine::LogLevel::Error);
    EXPECT_EQ(bad.spriteObject, nullptr);
    // Index 2 is last.png: hidden.png was dropped and gone.png had no file, so the source saw only
    // a.png, bad.png and last.png.
    source->Deliver(2);
    Tick();
    EXPECT_EQ(Shown(last), 3);
    EXPECT_EQ(Shown(hidden), -1);
    EXPECT_EQ(Shown(missing), -1);
    // A dropped task and a missing file call neither callback, so hidden.png and gone.png do not
    // appear.
    EXPECT_EQ(events, (std::vector<std::string>{"a.png ok", "bad.png error", "last.png ok"}));
    EXPECT_EQ(loader->getCurrentTaskCount(), 0);
}

TEST_F(AsyncImageLoaderTest, ClearTaskMidLoadLetsTheRunningLoadFinish) {
    File("a.png");
    File("b.png");
    Image& a = Slot("Row0");
    Image& b = Slot("Row1");
    Ask(a, "a.png");
    Ask(b, "b.png");
    loader->clearTask();
    EXPECT_TRUE(AsyncImageLoader::taskDic.empty());
    // Clearing empties the table but does not stop the running load, which keeps its place until
    // it ends.
    EXPECT_EQ(loader->getCurrentTaskCount(), 1);
    source->Deliver(0);
    Tick(3);
    EXPECT_EQ(Shown(a), 3);
    EXPECT_EQ(Shown(b), -1);
    EXPECT_EQ(source->requests.size(), 1u) << "a cleared task never starts";
    EXPECT_EQ(loader->getCurrentTaskCount(), 0);

    // Cleared while running, into an image that then goes: nothing is shown, nothing runs.
    Ask(b, "b.png");
    // The place was free, so b.png is already loading when the table is cleared. Its request has
    // index 1, as the first half of the test made just one.
    loader->clearTask();
    engine::Object::Destroy(&b.gameObject());
    // This frame passes before the delivery, so the texture arrives when its image has already
    // been destroyed.
    Tick();
    source->Deliver(1);
    Tick();
    EXPECT_EQ(events, std::vector<std::string>{"a.png ok"});
    EXPECT_EQ(loader->getCurrentTaskCount(), 0);
}

TEST_F(AsyncImageLoaderTest, OnlyTexturesTheLoaderMadeAreDestroyed) {
    File("a.png");
    Image& slot = Slot("Row0");
    auto foreign = engine::Texture::Create(9, 9, "capture");
    slot.overrideSprite = engine::Sprite::Create(foreign);
    Ask(slot, "a.png");
    EXPECT_FALSE(foreign->IsDestroyed()) << "a picture someone else made stays";
    source->Deliver(0);
    Tick();
    // Holding the texture here keeps the object alive, so IsDestroyed can still be asked after the
    // loader has released it.
    std::shared_ptr<engine::Texture> loaded = slot.spriteObject->texture();
    Ask(slot, "a.png");
    EXPECT_TRUE(loaded->IsDestroyed()) << "the loader's own picture is released at once";
    EXPECT_FALSE(foreign->IsDestroyed());
}

TEST_F(AsyncImageLoaderTest, ALoadWhoseHostGoesGivesItsPlaceBack) {
    File("a.png");
    File("b.png");
    LoaderHost* other = Make("Album").AddComponent<LoaderHost>();
    Image& a = Slot("Row0");
    Image& b = Slot("Row1");
    // Called directly instead of through Ask because this load must run on the other host, the one
    // that goes away.
    loader->loadImageCached(other, "a.png", &a);
    Ask(b, "b.png");
    other->gameObject().SetActive(false); // ends its routines
    // No frame has run yet: the deactivation itself gives back the place and removes the task.
    EXPECT_EQ(loader->getCurrentTaskCount(), 0);
    EXPECT_EQ(TableKeys(), std::vector<std::string>{"b.png"});
    Tick(); // the queue moves on at the next frame
    EXPECT_EQ(source->Names(), (std::vector<std::string>{"a.png", "b.png"}));
    // Request 0 is left unanswered, since its load ended with its host; index 1 is b.png.
    source->Deliver(1);
    Tick();
    EXPECT_EQ(Shown(b), 3);

    // A host that is not active cannot run a load: the task is dropped, its place given back.
    engine::Log::Clear();
    loader->loadImageCached(other, "a.png", &a);
    EXPECT_EQ(loader->getCurrentTaskCount(), 0);
    EXPECT_TRUE(AsyncImageLoader::taskDic.empty());
}

/// The engine's own file source over real files in the album folder.
class AsyncImageLoaderFilesTest : public enginetest::EngineFixture {};

// Seven names go through the queue: three unreadable files, one path with no picture behind it and
// three good pictures. Each bad file must report its own error and give its place to the next, so
// the good rows after it still fill.
TEST_F(AsyncImageLoaderFilesTest, BadFilesLeaveTheirRowEmptyAndLaterRowsLoad) {
    auto* host = Make("UIController").AddComponent<LoaderHost>();
    AsyncImageLoader& loader = AsyncImageLoader::shareInstance();
    const std::filesystem::path folder = AsyncImageLoader::cacheDir;
    std::filesystem::create_directories(folder);
    auto picture = engine::Texture::Create(6, 4);
    picture->Fill({10, 20, 30, 255});
    std::string png;
    ASSERT_TRUE(engine::Png::EncodeTexture(*picture, png));
    gametest::WriteBytes(folder / "2026-03-01 01:05:09.png", png);
    // Half the bytes still include the PNG signature, so this fails as damaged, while text.png
    // fails as not being a PNG at all.
    gametest::WriteBytes(folder / "truncated.png", png.substr(0, png.size() / 2));
    gametest::WriteBytes(folder / "text.png", "hello");
    // The header's checksum is valid, so the refusal comes from the size: 100000 x 100000 RGBA
    // pixels would need 40,000,000,000 bytes.
    gametest::WriteBytes(folder / "huge.png", pngtest::HeaderOnly(100000, 100000));
    gametest::WriteBytes(folder / "2026-03-02 01:05:09.png", png);
    gametest::WriteBytes(folder / "palette.png", pngtest::Build({.width = 5,
                                                                 .height = 2,
                                                                 .bitDepth = 2,
                                                                 .colourType = 3,
                                                                 .palette = {{250, 0, 0}, {0, 0, 250}},
                                                                 .samples = [](int x, int) {
                                                                     // Every row holds the indexes 0, 1, 0, 1, 0. At 2
                                                                     // bits each that is 10 bits, so a row takes two
                                                                     // bytes, the second one padded.
                                                                     return std::vector<unsigned>{static_cast<unsigned>(x % 2)};
                                                                 }}));

    const std::vector<std::string> names = {
        "truncated.png",           "text.png",   "huge.png", "2026-03-01 01:05:09.png", "../outside.png",
        "2026-03-02 01:05:09.png", "palette.png"};
    std::vector<Image*> rows;
    std::vector<std::string> events;
    for (const std::string& name : names) {
        rows.push_back(Make("Row" + std::to_string(rows.size())).AddComponent<Image>());
        // The events list outlives the loads and is captured by reference; the name is copied so
        // each callback keeps its own.
        loader.loadImageCached(
            host, name, rows.back(), [&events, name] { events.push_back(name + " ok"); },
            [&events, name] { events.push_back(name + " error"); });
    }
    std::vector<std::string> errors;
    // The cap of 20 frames ends the loop if the queue gets stuck; the check after it then fails
    // instead of the test hanging.
    for (int frame = 0; frame < 20 && !AsyncImageLoader::taskDic.empty(); ++frame) {
        // Only entries logged from here on belong to this frame. The first load starts during the
        // asking above, so its start is not counted in any frame.
        const std::size_t before = engine::Log::Entries().size();
        Frames(1);
        const auto entries = engine::Log::Entries();
        int starts = 0;
        for (std::size_t i = before; i < entries.size(); ++i) {
            // A find from the end limited to position 0 matches only at the start of the text, so
            // this is a prefix test.
            if (entries[i].text.rfind("AsyncImageLoader LoadFromSD", 0) == 0) ++starts;
            if (entries[i].level == engine::LogLevel::Error) errors.push_back(entries[i].text);
        }
        EXPECT_LE(starts, 1) << "one load a frame at most";
    }
    EXPECT_TRUE(AsyncImageLoader::taskDic.empty());
    // "../outside.png" gets neither callback, so seven requests give six events, in the order
    // asked.
    EXPECT_EQ(events, (std::vector<std::string>{"truncated.png error", "text.png error", "huge.png error",
                                                "2026-03-01 01:05:09.png ok", "2026-03-02 01:05:09.png ok", "palette.png ok"}));
    // Stops the test here if the count is off, because the next lines index errors 0 to 2.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_THAT(errors[0], testing::HasSubstr("truncated.png: damaged PNG"));
    EXPECT_THAT(errors[1], testing::HasSubstr("text.png: not a PNG file"));
    EXPECT_THAT(errors[2], testing::HasSubstr("huge.png: declared size 100000 x 100000 refused"));
    for (int i : {0, 1, 2, 4})
        EXPECT_EQ(rows[i]->spriteObject, nullptr) << names[i];
    ASSERT_NE(rows[3]->spriteObject, nullptr);
    // Pixel 5, 3 is the far corner of the 6 x 4 picture, so the last column and row were decoded
    // too.
    EXPECT_EQ(rows[3]->spriteObject->texture()->GetPixel(5, 3), (engine::Color32{10, 20, 30, 255}));
    EXPECT_EQ(rows[5]->spriteObject->texture()->height(), 4);
    // Column 1 has index 1, the second palette entry. Both rows are alike, so the row direction
    // does not matter, and without transparency bytes the alpha is 255.
    EXPECT_EQ(rows[6]->spriteObject->texture()->GetPixel(1, 0), (engine::Color32{0, 0, 250, 255}));
    EXPECT_EQ(loader.getCurrentTaskCount(), 0);
}

} // namespace
