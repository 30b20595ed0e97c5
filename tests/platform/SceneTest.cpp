// Scene loads, activation, unloads and kept objects.

#include "support/EngineFixture.h"

#include <gmock/gmock.h>
#include <stdexcept>

namespace {

using engine::AsyncOperation;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::Scene;
using engine::SceneManager;
using engine::ThreadPriority;
using enginetest::Calls;
using enginetest::Recording;
using Strings = std::vector<std::string>;

// Each test compares one shared call list, filled by the scene builder, the two scene handlers and
// the Recording components, so the order across all of these sources is checked. Call TakeCalls()
// before the step under test to drop what the setup logged.
class Scenes : public enginetest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Each scene holds "<Name>Root" (recording) with a child "<Name>Child".
        UseScenes({"Launch", "Loading", "Trails", "Meadow", "Pond", "Broken", "Throws"},
                  [](const std::string& name, Scene& scene, std::string& error) {
                      // Logged before anything can fail, so a build that fails still leaves this
                      // entry.
                      Calls().push_back("build " + name);
                      // Throws fails before it creates an object, while Broken fails with its root
                      // and child already made. Only Broken therefore tests that a half-built
                      // scene is removed.
                      if (name == "Throws") throw std::runtime_error("reader crashed");
                      GameObject& root = GameObject::Create(name + "Root");
                      // During a build, a new object without a parent must land in the scene being
                      // built, not in the active one.
                      EXPECT_EQ(root.scene(), scene);
                      root.AddComponent<Recording>()->recordUpdates = false;
                      // The child has no Recording, so only the root shows up in the call lists.
                      GameObject::Create(name + "Child", &root);
                      if (name == "Broken") {
                          error = "Broken.json: /objects/0/components/1: unknown component type 'Nope'";
                          return false;
                      }
                      return true;
                  });
        SceneManager::AddSceneLoaded([](Scene s, LoadSceneMode mode) {
            Calls().push_back("loaded " + s.name() + (mode == LoadSceneMode::Single ? " single" : " additive"));
        });
        // The scene handle must still give its name while this handler runs.
        SceneManager::AddSceneUnloaded([](Scene s) { Calls().push_back("unloaded " + s.name()); });
    }

    // Names come in load order. The scene that holds kept objects is not counted, as the Single
    // load test shows.
    static Strings SceneNames() {
        Strings out;
        for (int i = 0; i < SceneManager::sceneCount(); ++i)
            out.push_back(SceneManager::GetSceneAt(i).name());
        return out;
    }
};

TEST_F(Scenes, HeldActivationWaitsAtNinetyPercent) {
    auto op = SceneManager::LoadSceneAsync("Meadow", LoadSceneMode::Additive);
    // Set before the first frame runs, so the load is held from the start.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        progress.push_back(op->progress());
    }
    // At the default priority each frame adds 0.3, so 0.9 is reached in frame 3 and stays there
    // until activation is allowed.
    EXPECT_THAT(progress, testing::Pointwise(testing::FloatEq(), std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(SceneManager::GetSceneByName("Meadow").isLoaded());
    EXPECT_EQ(GameObject::FindByName("MeadowRoot", true), nullptr);
    // Not even a "build" entry: the builder itself waits for activation, not only Awake.
    EXPECT_EQ(TakeCalls(), Strings{});

    op->allowSceneActivation = true;
    // One frame does the whole activation: build, Awake and OnEnable, the loaded handler, then
    // Start. Code in a loaded handler therefore runs before the Start of the new objects.
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.f);
    EXPECT_EQ(op->scene().name(), "Meadow");
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Meadow"));
    EXPECT_EQ(TakeCalls(),
              (Strings{"build Meadow", "MeadowRoot.Awake", "MeadowRoot.OnEnable", "loaded Meadow additive", "MeadowRoot.Start"}));
}

TEST_F(Scenes, PriorityDecidesHowManyFramesALoadTakes) {
    // The counts include the activating frame: High fills its progress in 2 frames and is active
    // in the third, Low needs 6 and is active in the seventh.
    const std::pair<ThreadPriority, int> cases[] = {
        {ThreadPriority::High, 3}, {ThreadPriority::Normal, 4}, {ThreadPriority::BelowNormal, 5}, {ThreadPriority::Low, 7}};
    for (const auto& [priority, frames] : cases) {
        SCOPED_TRACE(frames);
        auto op = SceneManager::LoadSceneAsync("Pond", LoadSceneMode::Additive);
        op->priority = priority; // set after the call, as game code does
        int n = 0;
        // The limit of 20 turns a load that never finishes into a wrong count instead of an
        // endless loop.
        while (!op->isDone() && n < 20) {
            Frames(1);
            ++n;
        }
        EXPECT_EQ(n, frames);
        SceneManager::UnloadSceneAsync("Pond");
        // The unload takes effect in this frame, so the next case starts without a loaded Pond.
        Frames(1);
    }
}

TEST_F(Scenes, QueuedLoadsCompleteInRequestOrder) {
    auto slow = SceneManager::LoadSceneAsync("Meadow", LoadSceneMode::Additive);
    slow->priority = ThreadPriority::Low;
    // Alone, a High load would be done in frame 3. Requested second, it must wait for the slow one
    // whatever its priority.
    auto fast = SceneManager::LoadSceneAsync("Pond", LoadSceneMode::Additive);
    fast->priority = ThreadPriority::High;
    std::vector<std::pair<long long, std::string>> done;
    slow->AddCompleted([&](AsyncOperation&) { done.emplace_back(engine::Time::frameCount(), "Meadow"); });
    fast->AddCompleted([&](AsyncOperation&) { done.emplace_back(engine::Time::frameCount(), "Pond"); });
    Frames(12);
    // Meadow: six frames to 0.9, active in frame 7; Pond starts there and is active in frame 9.
    EXPECT_EQ(done, (std::vector<std::pair<long long, std::string>>{{7, "Meadow"}, {9, "Pond"}}));
    // "Untitled" is the scene present before any load; additive loads leave it in place.
    EXPECT_EQ(SceneNames(), (Strings{"Untitled", "Meadow", "Pond"}));
}

TEST_F(Scenes, AdditiveKeepsTheActiveScene) {
    // The default mode is Single, so "Untitled" is gone from the list below.
    SceneManager::LoadScene("Trails");
    Frames(1);
    SceneManager::LoadSceneAsync("Meadow", LoadSceneMode::Additive);
    Frames(4);
    EXPECT_EQ(SceneNames(), (Strings{"Trails", "Meadow"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Trails");
    EXPECT_EQ(GameObject::Create("New").scene().name(), "Trails");
    // One root only: "New" went to the active scene, and MeadowChild is not a root.
    EXPECT_EQ(SceneManager::GetSceneByName("Meadow").RootObjects().size(), 1u);
    // The index is the zero-based place in the UseScenes list: Launch 0, Loading 1, Trails 2,
    // Meadow 3.
    EXPECT_EQ(SceneManager::GetSceneByName("Meadow").buildIndex(), 3);

    EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Meadow")));
    EXPECT_EQ(GameObject::Create("Newer").scene().name(), "Meadow");
}

TEST_F(Scenes, SingleLoadUnloadsOthersButKeepsDontDestroyOnLoad) {
    SceneManager::LoadScene("Launch");
    Frames(1);
    SceneManager::LoadScene("Meadow", LoadSceneMode::Additive);
    Frames(1);
    GameObject& kept = GameObject::Create("LoginHandler");
    kept.AddComponent<Recording>()->recordUpdates = false;
    engine::Object::DontDestroyOnLoad(kept);
    EXPECT_EQ(kept.scene().name(), "DontDestroyOnLoad");
    // Lets the kept object's own first-frame calls happen now, so that TakeCalls() drops them and
    // the list below holds only the load.
    Frames(1);
    TakeCalls();

    auto op = SceneManager::LoadSceneAsync("Loading");
    Frames(4);
    ASSERT_TRUE(op->isDone());
    // The new scene is built before the old ones are torn down, which is what lets a failed build
    // leave them untouched. The old scenes then go in load order, and only after that does the new
    // root wake. LoginHandler has no entry, as it is neither disabled nor destroyed.
    EXPECT_EQ(TakeCalls(), (Strings{"build Loading", "LaunchRoot.OnDisable", "LaunchRoot.OnDestroy", "unloaded Launch",
                                    "MeadowRoot.OnDisable", "MeadowRoot.OnDestroy", "unloaded Meadow", "LoadingRoot.Awake",
                                    "LoadingRoot.OnEnable", "loaded Loading single", "LoadingRoot.Start"}));
    EXPECT_EQ(SceneNames(), Strings{"Loading"});
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Loading");
    EXPECT_EQ(GameObject::Find("LoginHandler"), &kept);
    EXPECT_EQ(GameObject::Find("LaunchRoot"), nullptr);
    // Kept objects come last in lookups.
    const auto all = engine::Object::FindObjectsOfType<Recording>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.back()->name(), "LoginHandler");
}

TEST_F(Scenes, UnloadDestroysTheScenesObjects) {
    SceneManager::LoadScene("Meadow", LoadSceneMode::Additive);
    Frames(1);
    // The Ref does not keep the object alive; it must turn false once the unload destroys the
    // child.
    engine::Ref<GameObject> child(GameObject::Find("MeadowChild"));
    ASSERT_TRUE(child);
    TakeCalls();
    auto op = SceneManager::UnloadSceneAsync("Meadow");
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone());
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(child);
    EXPECT_FALSE(SceneManager::GetSceneByName("Meadow").IsValid());
    EXPECT_EQ(TakeCalls(), (Strings{"MeadowRoot.OnDisable", "MeadowRoot.OnDestroy", "unloaded Meadow"}));

    engine::LogCapture capture;
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Meadow"), nullptr);
    // With Meadow gone, "Untitled" is the only scene left. Both refused unloads return null and
    // log one error each.
    EXPECT_EQ(SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene()), nullptr); // the last one stays
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);
}

TEST_F(Scenes, FailedLoadsCompleteWithoutAScene) {
    SceneManager::LoadScene("Trails");
    Frames(1);
    TakeCalls();
    struct Case {
        const char* scene;
        const char* error;
    } cases[] = {
        {"Nowhere", "'Nowhere' couldn't be loaded: it is not in the build list"},
        {"Broken", "Broken.json: /objects/0/components/1: unknown component type 'Nope'"},
        {"Throws", "reader crashed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        engine::LogCapture capture;
        auto op = SceneManager::LoadSceneAsync(c.scene, LoadSceneMode::Single);
        // One frame more than a default load needs, so a failure has time to surface.
        Frames(5);
        // A failed load still counts as done, so callers must check scene().IsValid() as well.
        EXPECT_TRUE(op->isDone());
        EXPECT_FALSE(op->scene().IsValid());
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, c.error));
        // The failed Single load left the loaded scene alone and nothing of the broken one behind.
        EXPECT_EQ(SceneNames(), Strings{"Trails"});
        EXPECT_NE(GameObject::Find("TrailsRoot"), nullptr);
        EXPECT_EQ(GameObject::FindByName(std::string(c.scene) + "Root", true), nullptr);
        // rfind from position 0 tests for a prefix. Any OnDisable, Awake or "unloaded" entry would
        // mean that Trails was touched or the broken scene came alive. Nowhere has no builder
        // call, so its list is empty.
        for (const std::string& call : TakeCalls())
            EXPECT_EQ(call.rfind("build ", 0), 0u) << call;
    }
}

TEST_F(Scenes, FindByPathAcrossScenes) {
    SceneManager::LoadScene("Meadow", LoadSceneMode::Additive);
    SceneManager::LoadScene("Pond", LoadSceneMode::Additive);
    // Both loads were requested in the same frame, and one frame completes both.
    Frames(1);
    GameObject& deep = GameObject::Create("Leaf", GameObject::Find("PondChild"));
    EXPECT_EQ(GameObject::FindByPath("PondRoot/PondChild/Leaf"), &deep);
    EXPECT_EQ(GameObject::FindByPath("Pond:PondRoot/PondChild/Leaf"), &deep);
    // The prefix before the colon limits the search to that scene, so a path that exists only in
    // Pond is not found.
    EXPECT_EQ(GameObject::FindByPath("Meadow:PondRoot/PondChild/Leaf"), nullptr);
    EXPECT_EQ(GameObject::Find("PondRoot/PondChild/Leaf"), &deep);
    EXPECT_EQ(deep.Path(), "PondRoot/PondChild/Leaf");
    // Leaf stays active itself; its inactive parent is enough to hide it unless inactive objects
    // are asked for.
    GameObject::Find("PondChild")->SetActive(false);
    EXPECT_EQ(GameObject::FindByPath("PondRoot/PondChild/Leaf"), nullptr);
    EXPECT_EQ(GameObject::FindByPath("PondRoot/PondChild/Leaf", true), &deep);
}

} // namespace
