// The loader's `screen` section: tasks in table order with their slot and state, and the count.

#include "host/GameRoots.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"
#include "ui/AsyncImageLoader.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing to Behaviour; it only gives the loader a component to pass as the one asking for
// the images.
class LoaderHost : public engine::Behaviour {};

class LoaderScreenTest : public enginetest::EngineFixture {};

TEST_F(LoaderScreenTest, ShowsTasksInTableOrderAndTheCount) {
    // Has to come before the first shareInstance() call, since the section is empty only while
    // there is no loader.
    EXPECT_EQ(host::LoaderScreenSection(), "") << "no loader, no section";
    AsyncImageLoader& loader = AsyncImageLoader::shareInstance();
    std::filesystem::create_directories(AsyncImageLoader::cacheDir);
    for (const char* name : {"b.png", "a.png"})
        gametest::WriteBytes(std::filesystem::path(AsyncImageLoader::cacheDir) / name, "x");
    auto* host = Make("UIController").AddComponent<LoaderHost>();
    engine::GameObject& album = Make("Album");
    // b.png is asked for before a.png so that table order and alphabetical order differ. The first
    // request takes the single slot and the second waits.
    loader.loadImageCached(host, "b.png", Make("Row0", &album).AddComponent<engine::Image>());
    loader.loadImageCached(host, "a.png", Make("Row1", &album).AddComponent<engine::Image>());
    EXPECT_EQ(host::LoaderScreenSection(), "  running: 1 of 1\n"
                                           "  b.png -> Album/Row0: loading\n"
                                           "  a.png -> Album/Row1: waiting\n");
    // Clearing empties the table at once, but the load already started keeps its slot until the
    // frames below have run.
    loader.clearTask();
    EXPECT_EQ(host::LoaderScreenSection(), "  running: 1 of 1\n  tasks: none\n");
    Frames(3);
    EXPECT_EQ(host::LoaderScreenSection(), "  running: 0 of 1\n  tasks: none\n");
}

} // namespace
