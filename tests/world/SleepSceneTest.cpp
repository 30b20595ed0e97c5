// Sleep scenes and wallpapers: a subscene loaded once however often it is shown and joined to the
// current registry once, a show while its load runs, a hide that takes the subscene out of the
// registry before its scene goes, hides of scenes that are not loaded; wallpaper priority, the
// default and the exact flag match.

#include "SceneDataFixture.h"
#include "platform/Content.h"
#include "platform/Sprite.h"
#include "world/CubicleSleepScene.h"
#include "world/WallpaperSleepTime.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

/// Shared record of what happened, in order.
std::vector<std::string>& Events() {
    // The list lives as long as the test program and is shared by the markers and the unload
    // handler, so each test's set-up has to empty it.
    static std::vector<std::string> events;
    return events;
}

/// A marker that counts the registry's calls and notes its unload and its destruction.
class RecordingMarker : public doubles::RecordingIndicator {
  public:
    // The base call stays first so that the inherited recording still works; the event only adds
    // where the unload falls among the other steps.
    void Unload() override {
        RecordingIndicator::Unload();
        Events().push_back("marker unloaded");
    }
    void OnDestroy() override { Events().push_back("marker destroyed"); }
};

class SleepSceneTest : public scenetest::SceneDataFixture {
  protected:
    void SetUp() override {
        // The base set-up runs first, so the scene source and handlers below are installed on top
        // of the state it prepares.
        SceneDataFixture::SetUp();
        Events().clear();
        cafeBuilds_ = std::make_shared<int>(0);
        // The builder captures this shared pointer rather than the fixture, so the counter stays
        // valid for as long as the scene source holds the function.
        std::shared_ptr<int> builds = cafeBuilds_;
        engine::SceneManager::SetSource(std::make_shared<engine::FunctionSceneSource>(
            std::vector<std::string>{"Village", "Cafe", "Plain"},
            [builds](const std::string& name, engine::Scene&, std::string&) {
                // Only the cafe gets a subscene registry with a marker, and only its builds are
                // counted. The other scenes get a bare root object, which is what makes "Plain" a
                // loaded scene with nothing to join.
                if (name == "Cafe") {
                    ++*builds;
                    GameObject& root = GameObject::Create("SceneData");
                    auto* registry = root.AddComponent<SubsceneData>();
                    registry->sceneName = "Cafe";
                    // The marker is a child of the registry's object, so it is destroyed with the
                    // scene and can note when that happens.
                    registry->uiIndicators.emplace_back(GameObject::Create("Marker", &root).AddComponent<RecordingMarker>());
                } else {
                    GameObject::Create(name + "Root");
                }
                return true;
            }));
        // The game manager's scene-loaded handler is hooked up when it wakes; this one never wakes.
        engine::SceneManager::AddSceneLoaded([](engine::Scene scene, engine::LoadSceneMode mode) {
            // A test that makes no manager gets its scenes loaded but never registered; the hide
            // of a scene that has not joined depends on this.
            if (GameManager* gm = GameManager::instance) gm->OnLoadedExtraScene(scene, mode);
        });
        engine::SceneManager::AddSceneUnloaded([](engine::Scene) {
            // Read at the moment of the unload, so the event shows whether the subscene had
            // already left. A 0 can also mean that no registry is current.
            const SceneData* current = SceneData::currentScene.Get();
            Events().push_back("scene unloaded, subscenes " + std::to_string(current ? current->subScenes.size() : 0));
        });
    }

    /// The village registry, current, with one sleep scene for "Cafe" as its only sleep time.
    CubicleSleepScene& MakeVillage(int percentage = 100) {
        village_ = &MakeRegistry("Village");
        // Must be current before anything loads, since a loaded subscene joins whichever registry
        // is current.
        village_->SetCurrentScene();
        GameObject& object = GameObject::Create("Cafe", &village_->gameObject());
        auto* sleep = object.AddComponent<CubicleSleepScene>();
        // Called by hand because nothing is added through an editor here; it takes the scene name
        // from the object, which is why the object is called "Cafe".
        sleep->OnAddedInEditor();
        sleep->percentage = percentage;
        companion_ = &GameObject::Create("CafeSign", &village_->gameObject());
        // Starts switched off, so a show that wrongly turned it on would be noticed.
        companion_->SetActive(false);
        sleep->additionalActiveObjects.emplace_back(companion_);
        // Being listed here is what makes the village's set-up pass roll this sleep scene.
        village_->sleepTimes.emplace_back(sleep);
        return *sleep;
    }
    // Compares whole lines, so a longer line that merely contains the text is not counted.
    static int CountLines(const engine::LogCapture& log, const std::string& text) {
        int n = 0;
        for (const engine::LogEntry& e : log.Entries())
            n += e.text == text ? 1 : 0;
        return n;
    }

    std::shared_ptr<int> cafeBuilds_;
    // Both pointers stay null until MakeVillage runs, and the objects belong to the engine, not to
    // the fixture.
    SceneData* village_ = nullptr;
    GameObject* companion_ = nullptr;
};

TEST_F(SleepSceneTest, ShownTwiceLoadsOnceAndJoinsTheRegistryOnce) {
    // Without a manager the loaded cafe would never be handed to the village registry, and the
    // wait for one subscene would end with none.
    MakeManager(1);
    CubicleSleepScene& sleep = MakeVillage();
    EXPECT_EQ(sleep.sceneName, "Cafe") << "named after its object when added";
    engine::LogCapture log;

    // Started by hand instead of through RunSetTime, so the state in the middle of the load can be
    // checked before any frame runs.
    const engine::RoutineHandle pass = village_->StartRoutine(village_->SetTime());
    EXPECT_TRUE(sleep.loadingScene);
    EXPECT_TRUE(pass.IsRunning()) << "the roll waits for the load";
    // The cap of 50 frames turns a load that never ends into a failed assertion instead of a
    // hanging test.
    for (int i = 0; i < 50 && pass.IsRunning(); ++i)
        Frames(1);
    ASSERT_FALSE(pass.IsRunning());
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded("Cafe"));
    EXPECT_FALSE(sleep.loadingScene);
    ASSERT_NE(sleep.async, nullptr);
    EXPECT_EQ(sleep.async->priority, engine::ThreadPriority::Low);
    ASSERT_EQ(village_->subScenes.size(), 1u);
    // Kept so that the second pass can be shown to leave this same registry in place, not an equal
    // one put there instead.
    SubsceneData* cafe = village_->subScenes[0].Get();
    ASSERT_NE(cafe, nullptr);
    EXPECT_EQ(engine::RefCast<RecordingMarker>(cafe->uiIndicators[0])->loads, 1) << "the subscene's own pass ran after it joined";
    EXPECT_TRUE(log.Contains("loadingCafe"));

    RunSetTime(*village_);
    EXPECT_EQ(*cafeBuilds_, 1) << "a loaded subscene is not loaded again";
    ASSERT_EQ(village_->subScenes.size(), 1u);
    EXPECT_EQ(village_->subScenes[0].Get(), cafe);
    EXPECT_EQ(CountLines(log, "Adding subscene Cafe to Village"), 1);
    // The line is written at each show, also at the second one, which loads nothing. Two of these
    // lines beside one build and one join are therefore correct.
    EXPECT_EQ(CountLines(log, "loadingCafe"), 2);
    // The cafe brings its own registry, but joining as a subscene must not make that one current.
    EXPECT_EQ(SceneData::currentScene.Get(), village_);
    EXPECT_TRUE(sleep.gameObject().activeSelf());
    EXPECT_FALSE(companion_->activeSelf()) << "its additional objects are left as they are";
}

TEST_F(SleepSceneTest, AShowWhileItsLoadRunsReturnsAtOnce) {
    CubicleSleepScene& sleep = MakeVillage();
    const engine::RoutineHandle first = sleep.StartRoutine(sleep.Active());
    ASSERT_TRUE(first.IsRunning());
    ASSERT_TRUE(sleep.loadingScene);
    // The first show has already set loadingScene within its start call, so this one sees the flag
    // and ends without waiting or starting another load.
    const engine::RoutineHandle second = sleep.StartRoutine(sleep.Active());
    EXPECT_FALSE(second.IsRunning());
    for (int i = 0; i < 50 && first.IsRunning(); ++i)
        Frames(1);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_EQ(*cafeBuilds_, 1);
    EXPECT_FALSE(sleep.loadingScene);

    // A load stopped with its host does not leave the sleep scene believing it still loads.
    CubicleSleepScene& other = *GameObject::Create("Plain", &village_->gameObject()).AddComponent<CubicleSleepScene>();
    other.sceneName = "Plain";
    const engine::RoutineHandle stopped = other.StartRoutine(other.LoadScene());
    ASSERT_TRUE(other.loadingScene);
    // The code after the load's wait never gets to run here, so the flag must be cleared by the
    // stop itself. Left set, it would make later shows return at once, as the second one above
    // did.
    other.StopRoutine(stopped);
    EXPECT_FALSE(other.loadingScene);
}

TEST_F(SleepSceneTest, ALoadOutlivesItsSleepSceneGoneMeanwhile) {
    MakeVillage();
    CubicleSleepScene& doomed = *GameObject::Create("Doomed", &village_->gameObject()).AddComponent<CubicleSleepScene>();
    doomed.sceneName = "Plain";
    // Hosted elsewhere, as the rolls are, so the load goes on after its sleep scene is destroyed.
    const engine::RoutineHandle load = village_->StartRoutine(doomed.LoadScene());
    ASSERT_TRUE(load.IsRunning());
    // The load is still waiting at this point, so when it resumes it must not rely on the sleep
    // scene that started it.
    engine::Object::DestroyImmediate(&doomed.gameObject());
    for (int i = 0; i < 50 && load.IsRunning(); ++i)
        Frames(1);
    EXPECT_FALSE(load.IsRunning());
    // The scene still arrives: destroying the sleep scene neither cancels the load nor leaves its
    // routine stuck.
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded("Plain"));
}

TEST_F(SleepSceneTest, ALoadedSceneWithoutASubsceneRegistryIsNotHandedOverAgain) {
    MakeManager(1);
    MakeVillage();
    CubicleSleepScene& plain = *GameObject::Create("Plain", &village_->gameObject()).AddComponent<CubicleSleepScene>();
    plain.sceneName = "Plain";
    // Loads the scene behind the sleep scene's back, so its show finds the scene loaded but no
    // subscene to go with it. The wait below watches the scene itself.
    engine::SceneManager::LoadSceneAsync("Plain", engine::LoadSceneMode::Additive);
    for (int i = 0; i < 50 && !engine::SceneManager::IsSceneLoaded("Plain"); ++i)
        Frames(1);
    ASSERT_TRUE(engine::SceneManager::IsSceneLoaded("Plain"));
    // Remembered before the show, because handing the scene to the manager again could start a
    // whole new pass, which would show in this flag.
    const bool startedBefore = GameManager::instance->gameInit;

    engine::LogCapture log;
    const engine::RoutineHandle show = plain.StartRoutine(plain.Active());
    // With the scene already loaded there is nothing to wait for, so the show reports its error
    // and ends within the start call.
    EXPECT_FALSE(show.IsRunning());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Plain' has no SubsceneData registry"));
    EXPECT_EQ(GameManager::instance->gameInit, startedBefore) << "no pass of the whole world was started";
}

TEST_F(SleepSceneTest, RolledAwayLeavesTheRegistryBeforeTheSceneUnloads) {
    MakeManager(1);
    CubicleSleepScene& sleep = MakeVillage();
    RunSetTime(*village_);
    ASSERT_EQ(village_->subScenes.size(), 1u);
    ASSERT_TRUE(engine::SceneManager::IsSceneLoaded("Cafe"));
    // Switched on by hand, so a hide that turned it off would be noticed at the end.
    companion_->SetActive(true);

    // A percentage of 0 makes the next roll fail, which leads to the hide.
    sleep.percentage = 0;
    // Drops whatever the first pass noted, so the list compared below holds only the steps of the
    // hide.
    Events().clear();
    const engine::RoutineHandle pass = village_->StartRoutine(village_->SetTime());
    // No frame has run yet, so the removal must happen within the start of the pass, ahead of the
    // wait for the unload.
    EXPECT_TRUE(village_->subScenes.empty()) << "taken out before the unload starts";
    EXPECT_TRUE(pass.IsRunning()) << "the roll waits for the unload";
    for (int i = 0; i < 50 && pass.IsRunning(); ++i)
        Frames(1);
    ASSERT_FALSE(pass.IsRunning());
    EXPECT_FALSE(engine::SceneManager::IsSceneLoaded("Cafe"));
    // The order is the point: the marker is unloaded as its registry leaves, destroyed with its
    // scene, and the unload handler then already counts 0 subscenes.
    EXPECT_EQ(Events(), (std::vector<std::string>{"marker unloaded", "marker destroyed", "scene unloaded, subscenes 0"}));
    ASSERT_NE(sleep.async, nullptr);
    EXPECT_EQ(sleep.async->priority, engine::ThreadPriority::Low);
    EXPECT_TRUE(sleep.gameObject().activeSelf()) << "its own object is left as it is";
    EXPECT_TRUE(companion_->activeSelf());

    // Shown again, the subscene comes back and joins again.
    sleep.percentage = 100;
    RunSetTime(*village_);
    // The first build went away with the unload, so this show needs a second one, unlike a
    // repeated show of a scene that stayed loaded.
    EXPECT_EQ(*cafeBuilds_, 2);
    EXPECT_EQ(village_->subScenes.size(), 1u);
}

TEST_F(SleepSceneTest, HidesOfScenesNotLoadedOrNotJoinedStillBehave) {
    CubicleSleepScene& sleep = MakeVillage();
    {
        engine::LogCapture log;
        const engine::RoutineHandle hide = sleep.StartRoutine(sleep.Inactive());
        EXPECT_FALSE(hide.IsRunning()) << "nothing to unload";
        // No operation was ever started, so there is no handle, and the hide of an absent scene
        // logs no error either.
        EXPECT_EQ(sleep.async, nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    }
    // Loaded without a game manager to register it: the registry has no subscenes, and the
    // unload still runs.
    engine::SceneManager::LoadScene("Cafe", engine::LoadSceneMode::Additive);
    Frames(1);
    ASSERT_TRUE(engine::SceneManager::IsSceneLoaded("Cafe"));
    // This test makes no manager, so the cafe is loaded but has not joined; the hide must not
    // depend on finding it in the registry.
    ASSERT_TRUE(village_->subScenes.empty());
    const engine::RoutineHandle hide = sleep.StartRoutine(sleep.Inactive());
    for (int i = 0; i < 50 && hide.IsRunning(); ++i)
        Frames(1);
    EXPECT_FALSE(engine::SceneManager::IsSceneLoaded("Cafe"));
    // Only the sleep scene's own scene goes; the village stays loaded.
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded("Village"));
}

TEST_F(SleepSceneTest, ChangeNameNamesTheObjectAfterTheScene) {
    CubicleSleepScene& sleep = MakeVillage();
    sleep.sceneName = "Bakery";
    // Works in the opposite direction to adding the component, which takes the scene name from the
    // object.
    sleep.ChangeName();
    EXPECT_EQ(sleep.gameObject().name(), "Bakery");
}

class WallpaperTest : public scenetest::SceneDataFixture {
  protected:
    void SetUp() override {
        SceneDataFixture::SetUp();
        // The percentage of 0 and the required item 99 would send an ordinary sleep time away, so
        // they show that a wallpaper ignores both. The walls carry renderers without sprites, so a
        // path read later can only come from a wallpaper being applied.
        const auto doc = engine::ContentJson::parse(R"({"objects": [
          {"name": "Home", "children": [
            {"name": "Wall1", "components": [{"type": "SpriteRenderer"}]},
            {"name": "Wall2", "components": [{"type": "SpriteRenderer"}]},
            {"name": "Wall3", "components": [{"type": "SpriteRenderer"}]},
            {"name": "Wallpaper", "components": [{"type": "WallpaperSleepTime", "fields": {
              "percentage": 0, "item": [99],
              "wallpapers": [
                {"wallpaperName": "Bluewallpaper", "level1": "Walls/Blue1", "level2": "Walls/Blue2", "level3": "Walls/Blue3"},
                {"wallpaperName": "GreenWallpaperDots", "level1": "Walls/Green1", "level2": "Walls/Green2", "level3": "Walls/Green3"}
              ],
              "defaultWallpaper": {"wallpaperName": "", "level1": "Walls/Plain1", "level2": "Walls/Plain2", "level3": "Walls/Plain3"},
              "level1Wall": "Home/Wall1", "level2Wall": "Home/Wall2", "level3Wall": "Home/Wall3"}}]}
          ]}
        ]})");
        std::vector<engine::ContentError> errors;
        ASSERT_TRUE(engine::ContentLoader::BuildScene(doc, "home.json", errors, nullptr));
        // A build can succeed and still report problems, so each one fails the test instead of
        // leaving a field quietly unset.
        for (const auto& e : errors)
            ADD_FAILURE() << e.ToString();
        wallpaper_ = GameObject::Find("Home/Wallpaper")->GetComponent<WallpaperSleepTime>();
        ASSERT_NE(wallpaper_, nullptr);
        host_ = &MakeRegistry("Home");
        // Listed in the registry so that its set-up pass reaches the wallpaper like any other
        // sleep time.
        host_->sleepTimes.emplace_back(wallpaper_);
    }
    /// The three wall sprites after a set-up pass.
    std::vector<std::string> Walls() {
        // Each call runs a whole pass, so it applies the flags as they stand at that moment
        // instead of just reading the walls.
        RunSetTime(*host_);
        std::vector<std::string> out;
        for (const char* wall : {"Home/Wall1", "Home/Wall2", "Home/Wall3"})
            out.push_back(GameObject::Find(wall)->GetComponent<engine::SpriteRenderer>()->sprite.path);
        return out;
    }

    WallpaperSleepTime* wallpaper_ = nullptr;
    SceneData* host_ = nullptr;
};

TEST_F(WallpaperTest, TheFirstFlaggedSettingWinsElseTheDefault) {
    using Walls3 = std::vector<std::string>;
    const Walls3 plain{"Walls/Plain1", "Walls/Plain2", "Walls/Plain3"};
    const Walls3 blue{"Walls/Blue1", "Walls/Blue2", "Walls/Blue3"};
    const Walls3 green{"Walls/Green1", "Walls/Green2", "Walls/Green3"};

    SaveManager::save.tutorialProgress = 0;
    EXPECT_EQ(Walls(), plain) << "no flag at all, before the tutorial is done";
    SaveManager::save.tutorialProgress = 5;
    SaveManager::SaveSleep("bluewallpaper");
    // The saved flag starts with a small b and the setting with a capital B, so they don't match
    // and the default stays.
    EXPECT_EQ(Walls(), plain) << "flags match exactly";
    SaveManager::SaveSleep("GreenWallpaperDots");
    EXPECT_EQ(Walls(), green);
    SaveManager::SaveSleep("Bluewallpaper"); // stamped after the green one, but listed first
    EXPECT_EQ(Walls(), blue);
    SaveManager::RemoveSleep("Bluewallpaper");
    SaveManager::RemoveSleep("GreenWallpaperDots");
    // The lower-case flag is still saved, but it matches no setting, so with the two others
    // removed the default returns.
    EXPECT_EQ(Walls(), plain);
    EXPECT_TRUE(wallpaper_->gameObject().activeSelf()) << "chance and items are ignored; nothing is hidden";
    // The query looks at the saved flags, not at the listed settings: the lower-case name is
    // active though no wallpaper bears it, and the removed one is not.
    EXPECT_TRUE(WallpaperSleepTime::WallpaperActive("bluewallpaper"));
    EXPECT_FALSE(WallpaperSleepTime::WallpaperActive("Bluewallpaper"));
}

TEST_F(WallpaperTest, NoChoicesAndAMissingWallStillApplyTheDefault) {
    wallpaper_->wallpapers.clear();
    // The missing wall must be skipped without stopping the third from being set; the second
    // renderer never had a sprite, so its path stays empty.
    wallpaper_->level2Wall = nullptr;
    // The flag is saved although no setting is left to match it, so the default must come from the
    // empty list and not from a missing flag.
    SaveManager::SaveSleep("Bluewallpaper");
    EXPECT_EQ(Walls(), (std::vector<std::string>{"Walls/Plain1", "", "Walls/Plain3"}));
}

} // namespace
