// The scene registry: the day and night look at the hour boundaries, the seeded rolls of the set-up
// pass and the subscene passes after it, the current registry and the list by name, subscenes
// joining and leaving, the per-tick UI walk, closing pages on focus, the event targets (through
// content bindings where they can be bound), and the editor-time gatherers; the scene attacher.

#include "SceneDataFixture.h"
#include "core/NibuItemData.h"
#include "economy/FertiliserSystem.h"
#include "platform/Content.h"
#include "platform/Event.h"
#include "platform/Project.h"
#include "platform/Sprite.h"
#include "platform/UI.h"
#include "ui/UIController.h"
#include "world/AnimHelper.h"
#include "world/SceneAttacher.h"
#include "world/SceneUtils.h"
#include "world/SimpleAnim.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using scenetest::At;
using Cycle = GameManager::Cycle;

// An empty class that only gives the suite its name. GoogleTest builds a new object for each test,
// so the fixture's constructor sets the clock and SetUp puts tutorialProgress at 5 before every
// body; a test that needs other values has to set them itself.
class SceneDataTest : public scenetest::SceneDataFixture {};

// One registry is taken through all the times without being rebuilt, so each pass has to undo the
// look the one before it left, not just set up a fresh scene.
TEST_F(SceneDataTest, DayAndNightLookFollowsTheHour) {
    SceneData& registry = MakeRegistry("Village");
    registry.daySkySprite = {"Sky/Day"};
    registry.nightSkySprite = {"Sky/Night"};
    auto* skyA = GameObject::Create("SkyA", &registry.gameObject()).AddComponent<engine::SpriteRenderer>();
    auto* skyB = GameObject::Create("SkyB", &registry.gameObject()).AddComponent<engine::SpriteRenderer>();
    // The null sits between two live renderers on purpose: the pass has to step over it and still
    // reach skyB, not stop at the first dead entry.
    registry.skyRenderers = {skyA, nullptr, skyB};
    GameObject& clouds = GameObject::Create("Clouds", &registry.gameObject());
    registry.clouds = clouds;
    GameObject& lamp = GameObject::Create("Lamp", &registry.gameObject());
    GameObject& lantern = GameObject::Create("Lantern", &registry.gameObject());
    registry.lights = {lamp, lantern};
    // A second registry without clouds: the look is set all the same.
    SceneData& bare = MakeRegistry("Bare");
    // Only the night sprite is given. At 7:00 the expected path is therefore empty: the pass
    // assigns the day sprite even when it has no path, and does not leave the "Sky/Night" set at
    // 6:59 in place.
    bare.nightSkySprite = {"Sky/Night"};
    auto* bareSky = GameObject::Create("Sky", &bare.gameObject()).AddComponent<engine::SpriteRenderer>();
    bare.skyRenderers = {bareSky};

    struct Case {
        int hour, minute;
        bool night;
    };
    // Day runs from 7:00 up to and including 18:59. Each boundary is tested from both sides, a
    // minute before and on the hour, so an off-by-one comparison fails: 6:59 is night and 7:00
    // day, 18:59 is day and 19:00 night. Midnight and noon cover the middle of each half.
    const Case cases[] = {{6, 59, true}, {7, 0, false}, {18, 59, false}, {19, 0, true}, {0, 0, true}, {12, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
        engine::Clock::SetManual(At(c.hour, c.minute));
        RunSetTime(registry);
        const std::string sky = c.night ? "Sky/Night" : "Sky/Day";
        EXPECT_EQ(skyA->sprite.path, sky);
        EXPECT_EQ(skyB->sprite.path, sky);
        EXPECT_EQ(clouds.activeSelf(), !c.night);
        EXPECT_EQ(lamp.activeSelf(), c.night);
        EXPECT_EQ(lantern.activeSelf(), c.night);
        RunSetTime(bare);
        EXPECT_EQ(bareSky->sprite.path, c.night ? "Sky/Night" : "");
    }
}

// Each roll is checked by repeating it. PredictedByChance seeds the generator again from the sleep
// time's own seed and its index, draws once and compares with the percentage, so the expected
// result does not depend on what drew random numbers before.
TEST_F(SceneDataTest, SetTimeSeedsEachSleepTimeFromItsOwnSeedAndIndex) {
    SceneData& registry = MakeRegistry("Village");
    std::vector<CubicleSleepTime*> sleeps;
    for (int i = 0; i < 6; ++i) {
        CubicleSleepTime* s =
            GameObject::Create("Visitor" + std::to_string(i), &registry.gameObject()).AddComponent<CubicleSleepTime>();
        // At 50 percent both outcomes are possible, so a roll made with the wrong seed or index
        // can show. At 100 every draw would pass and the seed would not matter.
        s->percentage = 50;
        sleeps.push_back(s);
        registry.sleepTimes.emplace_back(s);
    }
    // One entry uses the minute interval while the others keep their default, so both kinds of
    // seed go through the same pass. The minute is 17 in every pass; only the hour changes.
    sleeps[4]->rollInterval = CubicleSleepTime::RollInterval::MINUTE;
    // A dead entry keeps its index: the ones after it are seeded with their stored positions.
    registry.sleepTimes.insert(registry.sleepTimes.begin() + 2, nullptr);
    auto& marker = AddIndicator(registry);

    // The hours are 0, 3, 6 and so on to 21, which makes eight passes. The marker's expected load
    // count below is this number.
    for (int hour = 0; hour < 24; hour += 3) {
        engine::Clock::SetManual(At(hour, 17));
        for (CubicleSleepTime* s : sleeps)
            s->alreadyRolled = true; // the pass clears the marks before rolling
        RunSetTime(registry);
        // j is the position in the registry's list, not in sleeps. With the null at 2, Visitor0
        // and Visitor1 are checked with 0 and 1, while Visitor2 to Visitor5 are checked with 3 to
        // 6. Using the position in sleeps would predict the later rolls from the wrong seeds.
        for (std::size_t j = 0; j < registry.sleepTimes.size(); ++j) {
            CubicleSleepTime* s = registry.sleepTimes[j].Get();
            if (!s) continue;
            SCOPED_TRACE(testing::Message() << "hour " << hour << " index " << j);
            EXPECT_EQ(s->gameObject().activeSelf(), PredictedByChance(*s, static_cast<int>(j)));
        }
    }
    EXPECT_EQ(marker.loads, 8) << "the world icons load at the end of every pass";
    // The test itself does not call SetCurrentScene; running the passes is enough to make the
    // registry current.
    EXPECT_EQ(SceneData::currentScene.Get(), &registry);
}

/// A show that takes a few frames, as a sleep scene's load does.
class SlowShow : public CubicleSleepTime {
  public:
    // Raised before each wait, so it reaches 3 only if the routine is resumed after its first two
    // waits.
    int framesTaken = 0;
    engine::Routine Active() override {
        for (int i = 0; i < 3; ++i) {
            ++framesTaken;
            co_await engine::NextFrame();
        }
        // The object is switched on only after all the waits, so a caller that does not wait for
        // this routine would go on before the show is complete.
        gameObject().SetActive(true);
    }
};

// Checks the order inside one pass: the parent's rolls are waited for, the subscenes' sleep times
// are rolled as well, and the markers of both load after that.
TEST_F(SceneDataTest, SubscenesRollAfterTheParentWithTheirOwnIndicesAndStayNonCurrent) {
    SceneData& village = MakeRegistry("Village");
    auto& villageMarker = AddIndicator(village);
    SlowShow* slow = GameObject::Create("Slow", &village.gameObject()).AddComponent<SlowShow>();
    village.sleepTimes.emplace_back(slow);
    // The village has to be current before the cafe's own SetCurrentScene call below, because a
    // subscene joins whichever registry is current at that moment and joins nothing when there is
    // none.
    village.SetCurrentScene();

    SubsceneData& cafe = MakeSubscene("Cafe");
    auto& cafeMarker = AddIndicator(cafe);
    std::vector<CubicleSleepTime*> cafeSleeps;
    for (int i = 0; i < 4; ++i) {
        CubicleSleepTime* s =
            GameObject::Create("Guest" + std::to_string(i), &cafe.gameObject()).AddComponent<CubicleSleepTime>();
        s->percentage = 50;
        cafeSleeps.push_back(s);
        cafe.sleepTimes.emplace_back(s);
    }
    cafe.SetCurrentScene();
    ASSERT_EQ(village.subScenes.size(), 1u);

    // The pass is started by hand and not through RunSetTime, which would run it to its end. Here
    // the state has to be read while the slow show still holds the pass.
    const engine::RoutineHandle pass = village.StartRoutine(village.SetTime());
    EXPECT_TRUE(pass.IsRunning()) << "the slow roll holds the pass";
    EXPECT_EQ(villageMarker.loads, 0) << "icons load only after the rolls";
    EXPECT_EQ(cafeMarker.loads, 0);
    // The frame limit keeps a pass that does not end from hanging the run; the assertion after the
    // loop reports it instead. The slow show needs only three waits, so 20 frames leave ample
    // room.
    for (int i = 0; i < 20 && pass.IsRunning(); ++i)
        Frames(1);
    ASSERT_FALSE(pass.IsRunning());
    EXPECT_EQ(slow->framesTaken, 3);
    EXPECT_EQ(villageMarker.loads, 1);
    EXPECT_EQ(cafeMarker.loads, 1);
    // A subscene's indices start again at 0 and do not carry on from the parent's list. The
    // village holds one sleep time, yet Guest0 is predicted with index 0, not 1.
    for (std::size_t j = 0; j < cafeSleeps.size(); ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(cafeSleeps[j]->gameObject().activeSelf(), PredictedByChance(*cafeSleeps[j], static_cast<int>(j)));
    }
    EXPECT_EQ(SceneData::currentScene.Get(), &village) << "a subscene's pass only joins the current registry";
    EXPECT_EQ(village.subScenes.size(), 1u);
    EXPECT_EQ(SceneData::GetScene("Cafe"), nullptr) << "subscenes are never listed by name";
}

// Icons unload on a real change of the current registry only. Two registries and one subscene take
// turns, and the unload counters show which of them each switch touched.
TEST_F(SceneDataTest, MakingAnotherRegistryCurrentUnloadsThePreviousOnesIcons) {
    SceneData& a = MakeRegistry("Village");
    SceneData& b = MakeRegistry("City");
    auto& aMarker = AddIndicator(a);
    auto& bMarker = AddIndicator(b);
    SubsceneData& aSub = MakeSubscene("Cafe");
    auto& subMarker = AddIndicator(aSub);

    EXPECT_EQ(SceneData::GetScene("Village"), nullptr) << "nothing listed yet";
    a.SetCurrentScene();
    aSub.SetCurrentScene();
    // The village is already current here. If this call were treated as a switch, the village
    // would unload its own icons while they are in use.
    a.SetCurrentScene();
    EXPECT_EQ(aMarker.unloads, 0) << "becoming current again while current unloads nothing";
    b.SetCurrentScene();
    EXPECT_EQ(aMarker.unloads, 1);
    EXPECT_EQ(subMarker.unloads, 1) << "the previous registry's subscenes unload too";
    EXPECT_EQ(bMarker.unloads, 0);
    EXPECT_EQ(SceneData::currentScene.Get(), &b);
    a.SetCurrentScene();
    EXPECT_EQ(bMarker.unloads, 1);
    // The village became current three times and the city once, but the list holds one entry for
    // each: making a listed registry current again adds no duplicate.
    ASSERT_EQ(SceneData::loadedScenes.size(), 2u);
    EXPECT_EQ(SceneData::GetScene("Village"), &a);
    EXPECT_EQ(SceneData::GetScene("City"), &b);
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("City").isLoaded()) << "its scene stays loaded";
}

TEST_F(SceneDataTest, ASecondRegistryOfANameBecomesCurrentButTheFirstStaysFoundByName) {
    SceneData& first = MakeRegistry("Village");
    // The second registry lives in a scene with another name and carries the same sceneName, so
    // the clash lies in the registries' field and not in the engine's scene names. Calling
    // MakeRegistry twice would have put both into one scene.
    engine::Scene copy = engine::SceneManager::CreateScene("VillageCopy");
    SceneData& second = *GameObject::Create("SceneData", copy).AddComponent<SceneData>();
    second.sceneName = "Village";
    first.SetCurrentScene();
    second.SetCurrentScene();
    EXPECT_EQ(SceneData::currentScene.Get(), &second);
    EXPECT_EQ(SceneData::loadedScenes.size(), 1u);
    EXPECT_EQ(SceneData::GetScene("Village"), &first);
    EXPECT_EQ(SceneData::GetScene("village"), nullptr) << "names match exactly";

    // Once the first is destroyed its name is free: the next registry of the name is listed.
    engine::Object::Destroy(first.gameObject());
    // A frame passes between the destroy and the lookup. After it the name finds nothing, so an
    // entry whose registry is gone is not handed out.
    Frames(1);
    EXPECT_EQ(SceneData::GetScene("Village"), nullptr);
    SceneData& third = MakeRegistry("Village");
    third.SetCurrentScene();
    EXPECT_EQ(SceneData::GetScene("Village"), &third);
}

// This overload looks through the scene's roots in order and does not need the registry to be
// listed. Ground has no registry, Holder has one only on its child, and the third root matches
// because SubsceneData derives from SceneData. Later has one too but comes after the match. An
// empty scene and a default-made handle both give null.
TEST_F(SceneDataTest, GetSceneOfAnEngineSceneFindsTheFirstRootCarryingARegistry) {
    engine::Scene scene = engine::SceneManager::CreateScene("Village");
    GameObject::Create("Ground", scene);
    GameObject& holder = GameObject::Create("Holder", scene);
    GameObject::Create("Nested", &holder).AddComponent<SceneData>(); // not a root: not found
    SubsceneData& root = *GameObject::Create("SceneData", scene).AddComponent<SubsceneData>();
    GameObject::Create("Later", scene).AddComponent<SceneData>();
    EXPECT_EQ(SceneData::GetScene(scene), &root);
    EXPECT_EQ(SceneData::GetScene(engine::SceneManager::CreateScene("Empty")), nullptr);
    EXPECT_EQ(SceneData::GetScene(engine::Scene()), nullptr);
}

TEST_F(SceneDataTest, SubscenesJoinOnceAndTheLastOfANameLeaves) {
    SubsceneData& orphan = MakeSubscene("Orphan");
    orphan.SetCurrentScene();
    EXPECT_EQ(SceneData::currentScene.Get(), nullptr) << "without a current registry a subscene joins nothing";

    SceneData& village = MakeRegistry("Village");
    village.SetCurrentScene();
    SubsceneData& cafe = MakeSubscene("Cafe");
    SubsceneData& cafeAgain = MakeSubscene("CafeAgain");
    // Two different subscenes now share a name, which lets the test tell matching by object from
    // matching by name.
    cafeAgain.sceneName = "Cafe";
    SubsceneData& pier = MakeSubscene("Pier");
    auto& cafeMarker = AddIndicator(cafe);
    auto& againMarker = AddIndicator(cafeAgain);
    {
        // Four calls leave a single log entry. The first joins the cafe and logs it; the repeated
        // SetCurrentScene, the direct AddSubscene of the same object and the null all return
        // without logging.
        engine::LogCapture log;
        cafe.SetCurrentScene();
        cafe.SetCurrentScene();
        village.AddSubscene(&cafe);
        village.AddSubscene(nullptr);
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains("Adding subscene Cafe to Village"));
    }
    // This one joins although a "Cafe" is already in the list, since a duplicate is judged by the
    // object and not by its name. The list is now cafe, cafeAgain, pier.
    cafeAgain.SetCurrentScene();
    pier.SetCurrentScene();
    ASSERT_EQ(village.subScenes.size(), 3u);
    EXPECT_EQ(SceneData::currentScene.Get(), &village);

    village.RemoveSubscene("Nowhere");
    EXPECT_EQ(village.subScenes.size(), 3u);
    // Both of the first two entries match. Only the later one, at index 1, leaves and has its
    // icons unloaded; cafe stays at 0 and pier moves from 2 to 1.
    village.RemoveSubscene("Cafe");
    ASSERT_EQ(village.subScenes.size(), 2u);
    EXPECT_EQ(againMarker.unloads, 1) << "the last entry of the name is unloaded";
    EXPECT_EQ(cafeMarker.unloads, 0);
    EXPECT_EQ(village.subScenes[0].Get(), &cafe);
    EXPECT_EQ(village.subScenes[1].Get(), &pier);

    SceneData& bare = MakeRegistry("Bare");
    bare.RemoveSubscene("Cafe"); // no list: nothing happens
    EXPECT_TRUE(bare.subScenes.empty());
}

/// Writes what the registry's UI walk has stepped so far into the shared trace when it is reached.
std::vector<std::string>& Trace() {
    // One list is shared by every tracing marker and page and lives as long as the program, so a
    // test has to clear it before its first step or it would read entries left from earlier.
    static std::vector<std::string> trace;
    return trace;
}
class TracingMarker : public doubles::RecordingIndicator {
  public:
    // Must be set before the first UpdateCache, because calling an empty std::function throws.
    std::function<std::string()> note;
    void UpdateCache() override {
        // The base call keeps the recording double's own counter going, which the test reads at
        // the end; without it only the trace would grow.
        RecordingIndicator::UpdateCache();
        Trace().push_back("marker " + note());
    }
};
class TracingPage : public doubles::RecordingPage {
  public:
    // Like the marker's note, this must hold a function before the first UIUpdate reaches the
    // page.
    std::function<std::string()> note;
    void UIUpdate() override {
        RecordingPage::UIUpdate();
        Trace().push_back("page " + note());
    }
};

TEST_F(SceneDataTest, UpdateUIStepsMarkersPagesSubscenesAnimsThenMoversOnce) {
    SceneData& village = MakeRegistry("Village");
    village.SetCurrentScene();
    SubsceneData& cafe = MakeSubscene("Cafe");
    cafe.SetCurrentScene();
    // These two are filled in by the first call of fill and captured by reference, so notes
    // written later read the live counters of the village's animations.
    doubles::RecordingSimpleAnim* villageAnim = nullptr;
    doubles::RecordingAnimHelper* villageMover = nullptr;
    auto fill = [&](SceneData& r) {
        auto* anim = GameObject::Create("Anim", &r.gameObject()).AddComponent<doubles::RecordingSimpleAnim>();
        auto* mover = GameObject::Create("Mover", &r.gameObject()).AddComponent<doubles::RecordingAnimHelper>();
        // Only the first call sets the pointers, so the village has to be filled before the cafe.
        // The cafe's notes then report the village's animation counts too, which is what shows
        // whether the parent's animations wait for the subscenes.
        if (!villageAnim) {
            villageAnim = anim;
            villageMover = mover;
        }
        // Each step notes where the village's own animations stand at that moment.
        auto note = [&r, &villageAnim, &villageMover] {
            return r.sceneName + " anims " + std::to_string(villageAnim->steps) + " movers " +
                   std::to_string(villageMover->sceneDataSteps);
        };
        auto* marker = GameObject::Create("Marker", &r.gameObject()).AddComponent<TracingMarker>();
        marker->note = note;
        auto* page = GameObject::Create("Page", &r.gameObject()).AddComponent<TracingPage>();
        page->note = note;
        r.uiIndicators = {marker, nullptr}; // dead entries are skipped
        r.extraPages = {page};
        r.simpleAnims = {anim, nullptr};
        r.animHelpers = {mover};
    };
    fill(village);
    fill(cafe);
    Trace().clear();
    // A registry with nothing in its lists must walk through without failing. It also leaves the
    // trace empty, since the comparison below accepts exactly four entries.
    MakeRegistry("Empty").UpdateUI(); // every list absent

    village.UpdateUI();
    // All four entries read 0 for anims and movers, the cafe's included. So the parent walks its
    // own markers and pages, then those of the subscene, before it steps its own animations.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"marker Village anims 0 movers 0", "page Village anims 0 movers 0",
                                                 "marker Cafe anims 0 movers 0", "page Cafe anims 0 movers 0"}));
    village.UpdateUI();
    // After two walks every counter stands at 2, for the subscene as well: the parent's walk
    // reaches the cafe's parts once each time. The lists hold base types, so each entry is cast
    // back to its recording double to read the counter.
    for (SceneData* r : {&village, static_cast<SceneData*>(&cafe)}) {
        SCOPED_TRACE(r->sceneName);
        EXPECT_EQ(engine::RefCast<TracingMarker>(r->uiIndicators[0])->cacheUpdates, 2);
        EXPECT_EQ(engine::RefCast<TracingPage>(r->extraPages[0])->uiUpdates, 2);
        EXPECT_EQ(engine::RefCast<doubles::RecordingSimpleAnim>(r->simpleAnims[0])->steps, 2);
        EXPECT_EQ(engine::RefCast<doubles::RecordingAnimHelper>(r->animHelpers[0])->sceneDataSteps, 2);
    }
}

TEST_F(SceneDataTest, ClosePagesOnFocusKeepsOwnPagesThatStayButClosesEverySubscenePage) {
    SceneData& village = MakeRegistry("Village");
    village.SetCurrentScene();
    UIPage& stays = AddPage(village, false, "Stays");
    UIPage& closes = AddPage(village, true, "Closes");
    SubsceneData& cafe = MakeSubscene("Cafe");
    cafe.SetCurrentScene();
    // This page is opened with forceCloseOnFocus off, just like "Stays". Their different fates
    // below come from the registry they belong to and not from the flag.
    UIPage& cafePage = AddPage(cafe, false, "CafePage");

    EXPECT_TRUE(village.PagesActive());
    village.ClosePages(true);
    EXPECT_TRUE(stays.IsVisible());
    EXPECT_TRUE(stays.gameObject().activeSelf());
    EXPECT_FALSE(closes.IsVisible());
    EXPECT_FALSE(cafePage.IsVisible()) << "a subscene's pages all close";
    // Still true because "Stays" is open; by now the other two pages are closed.
    EXPECT_TRUE(village.PagesActive());

    village.ClosePages(false);
    EXPECT_FALSE(stays.IsVisible());
    EXPECT_FALSE(village.PagesActive());
    cafePage.Open();
    EXPECT_TRUE(village.PagesActive()) << "a visible subscene page counts";
    EXPECT_TRUE(cafe.PagesActive());
}

TEST_F(SceneDataTest, ItemEventsBoundInContentReachTheInventory) {
    // A catalogue of 240 has the numbers 0 to 239, which covers every item used in these tests.
    // The content folder has to be in place before the instance is asked for on the next line.
    UseCatalogue(240);
    ASSERT_NE(NibuItemData::Instance(), nullptr);
    // The bindings carry the item number as their argument, while the amount is part of the method
    // name. Their order matters: item 10 gets 100 and then loses 50, and "Gone" is saved before it
    // is removed. Item 11 is removed without ever being added, which must pass quietly.
    const auto doc = engine::ContentJson::parse(R"({"objects": [
      {"name": "SceneData", "components": [{"type": "SceneData", "fields": {"sceneName": "Village"}}]},
      {"name": "Button", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "SceneData", "component": "SceneData", "method": "AddItem", "argument": 7},
        {"target": "SceneData", "component": "SceneData", "method": "AddItem20", "argument": 8},
        {"target": "SceneData", "component": "SceneData", "method": "AddItemSingleInstance", "argument": 9},
        {"target": "SceneData", "component": "SceneData", "method": "AddItemSingleInstance", "argument": 9},
        {"target": "SceneData", "component": "SceneData", "method": "AddItem100", "argument": 10},
        {"target": "SceneData", "component": "SceneData", "method": "RemoveItem50", "argument": 10},
        {"target": "SceneData", "component": "SceneData", "method": "RemoveItem", "argument": 11},
        {"target": "SceneData", "component": "SceneData", "method": "SaveSleep", "argument": "Visited"},
        {"target": "SceneData", "component": "SceneData", "method": "SaveSleep", "argument": "Gone"},
        {"target": "SceneData", "component": "SceneData", "method": "RemoveSleep", "argument": "Gone"}
      ]}}]}
    ]})");
    std::vector<engine::ContentError> errors;
    ASSERT_TRUE(engine::ContentLoader::BuildScene(doc, "village.json", errors, nullptr));
    for (const auto& e : errors)
        ADD_FAILURE() << e.ToString();
    engine::Button* button = GameObject::Find("Button")->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    {
        engine::LogCapture log;
        // One click runs all ten listeners. A binding that could not be resolved or called would
        // show up here or in the inventory counts below.
        button->onClick.Invoke();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    }
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(7), 1);
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(8), 20);
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(9), 1) << "a single instance only when none is owned";
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(10), 50);
    EXPECT_FALSE(SaveManager::HasInventoryItem(11));
    EXPECT_TRUE(SaveManager::SaveSleepExists("Visited"));
    EXPECT_FALSE(SaveManager::SaveSleepExists("Gone"));

    SceneData& registry = *GameObject::Find("SceneData")->GetComponent<SceneData>();
    // These methods take an item and an amount, while a binding holds a single argument, so they
    // are called directly.
    registry.AddItemQuantity(12, 3);
    registry.RemoveItemQuantity(12, 5); // removes while one is owned, then nothing
    EXPECT_FALSE(SaveManager::HasInventoryItem(12));
    registry.AddItemQuantity(13, 4);
    registry.RemoveItemQuantity(13, 3);
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(13), 1);
    registry.AddItem100(14);
    registry.RemoveItem100(14);
    EXPECT_FALSE(SaveManager::HasInventoryItem(14));
}

TEST_F(SceneDataTest, GoldenHoeCountRewardsTheThousandth) {
    UseCatalogue(240);
    SceneData& registry = MakeRegistry("Village");
    registry.GoldenHoeCount();
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(237), 1);
    EXPECT_FALSE(SaveManager::HasInventoryItem(186));
    // 998 more the plain way would be slow; the slot is set to 999 instead.
    ASSERT_TRUE(SaveManager::save.inventoryItems.has_value());
    // Save slots are found by item name, and the catalogue names each item after its number, so
    // "Item 237" is the hoe counter's slot. The first GoldenHoeCount call has already created it
    // with quantity 1.
    for (auto& slot : *SaveManager::save.inventoryItems)
        if (slot.name == "Item 237") slot.quantity = 999;
    ASSERT_EQ(SaveManager::NumberOfInventoryItem(237), 999);
    engine::LogCapture log;
    // This call takes the count from 999 to 1000 and reaches the goal. The reward, item 186, was
    // not there after the first call.
    registry.GoldenHoeCount();
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(237), 1000);
    EXPECT_TRUE(log.Contains("1000")) << "the count is logged";
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(186), 1);
    ASSERT_TRUE(SaveManager::save.diarySaves.has_value());
    EXPECT_EQ(SaveManager::save.diarySaves->back().diaryNumber, 144) << "the reward's diary entry is unlocked";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "DisplayDiary")) << "no diary page here to pop it up";
    // The count is now 1001, so the reward is tied to being at or past 1000 and not to hitting it
    // exactly.
    registry.GoldenHoeCount();
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(186), 2) << "every hoe past the goal grants again";
}

TEST_F(SceneDataTest, TravelPicksTheActivityByCycle) {
    GameManager& gm = MakeManager(10);
    SaveManager::save.tutorialProgress = 0;
    SceneData& registry = MakeRegistry("Village");
    struct Case {
        Cycle cycle;
        // A nightActivity of -99 stands for no separate night activity: at night 5 with -99 starts
        // 5, while 5 with 7 starts 7. By day the second number is ignored.
        int activity, nightActivity;
        int expected; ///< -1: nothing starts
    };
    // -98 counts as a night activity, and the game manager starts activity 0 for a negative number.
    const Case cases[] = {
        {Cycle::Day, 5, 7, 5},   {Cycle::Day, 5, -99, 5},   {Cycle::Night, 5, -99, 5},
        {Cycle::Night, 5, 7, 7}, {Cycle::Night, 5, -98, 0}, {Cycle::AllDay, 5, 7, -1},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cycle " << static_cast<int>(c.cycle) << " " << c.activity << "/" << c.nightActivity);
        // Reset to 9 before each case. No case expects 9 as its result, so a 9 left afterwards can
        // only mean that nothing was started, as in the AllDay case.
        SaveManager::save.currentActivity = 9;
        gm._cycle = c.cycle;
        registry.Travel(c.activity, c.nightActivity);
        EXPECT_EQ(SaveManager::save.currentActivity, c.expected < 0 ? 9 : c.expected);
    }
    SaveManager::save.currentActivity = 9;
    // The cycle was last set to AllDay, for which Travel started nothing; SetActivity starts the
    // activity regardless of the cycle.
    registry.SetActivity(3);
    EXPECT_EQ(SaveManager::save.currentActivity, 3);
}

TEST_F(SceneDataTest, EventTargetsWithoutAGameManagerWarnAndDoNothing) {
    SceneData& registry = MakeRegistry("Village");
    SaveManager::save.currentActivity = 4;
    engine::LogCapture log;
    registry.Travel(5, 7);
    registry.SetActivity(2);
    registry.TravelOnBlimp();
    registry.RollSleep();
    EXPECT_EQ(SaveManager::save.currentActivity, 4);
    // One warning for each of the four calls, so none returns silently and none warns twice.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4u);
    // The quoted name is that of the game object, which MakeRegistry calls "SceneData"; the
    // registry's sceneName here is "Village".
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SceneData 'SceneData': Travel needs the game manager"));
}

TEST_F(SceneDataTest, FillFertiliserAndEndExploration) {
    UseCatalogue(240);
    auto& display = *GameObject::Create("Fertiliser").AddComponent<doubles::RecordingFertiliserSystem>();
    SceneData& registry = MakeRegistry("Forest");
    registry.FillFertiliser();
    EXPECT_EQ(SaveManager::save.fertiliser, 3);
    EXPECT_EQ(display.refreshes, 1);

    SaveManager::save.currExploration = 4;
    // Items 178 to 182 are the ones an exploration's end takes away, and 183 is the first number
    // past them. Three of each are added so that taking just one of an item would leave it in the
    // inventory and fail the test.
    for (int item : {178, 179, 180, 181, 182, 183})
        registry.AddItemQuantity(item, 3);
    registry.EndExploration();
    EXPECT_EQ(SaveManager::save.currExploration, 0);
    for (int item : {178, 179, 180, 181, 182}) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(SaveManager::HasInventoryItem(item));
    }
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(183), 3) << "other items stay";
}

TEST_F(SceneDataTest, GatherersCollectTheirOwnSceneIncludingInactiveObjects) {
    SceneData& registry = MakeRegistry("Village");
    // The scene name is cleared and the root renamed, so the values checked after
    // GetAllAnimHelpers can only have been put back by that call.
    registry.sceneName.clear();
    GameObject& root = registry.gameObject();
    root.SetName("Registry");
    // Props is a root beside the registry and not its child, so the gatherers have to search the
    // whole scene and not just what hangs under the registry.
    GameObject& props = GameObject::Create("Props", engine::SceneManager::GetSceneByName("Village"));
    GameObject& shed = GameObject::Create("Shed", &props);
    // Half of the parts sit under this inactive object. A search limited to active objects would
    // lose the hidden sleep time, the mover, the rod and the lamp.
    shed.SetActive(false);
    auto* bed = GameObject::Create("Bed", &props).AddComponent<CubicleSleepTime>();
    auto* hidden = GameObject::Create("Hidden", &shed).AddComponent<CubicleSleepTime>();
    auto* mover = GameObject::Create("Mover", &shed).AddComponent<AnimHelper>();
    auto* anim = GameObject::Create("Anim", &props).AddComponent<SimpleAnim>();
    auto* rod = GameObject::Create("Rod", &shed).AddComponent<UseItem>();
    auto* marker = GameObject::Create("Marker", &props).AddComponent<UIIndicator>();
    GameObject& lamp = GameObject::Create("Lamp", &shed);
    lamp.tag = "Light";
    GameObject& canvasObject = GameObject::Create("Canvas", engine::SceneManager::GetSceneByName("Village"));
    auto* canvas = canvasObject.AddComponent<engine::Canvas>();
    auto* page = GameObject::Create("Page", &canvasObject).AddComponent<UIPage>();
    // Another scene's parts are not gathered.
    engine::Scene other = engine::SceneManager::CreateScene("City");
    GameObject& elsewhere = GameObject::Create("Elsewhere", other);
    elsewhere.tag = "Light";
    elsewhere.AddComponent<CubicleSleepTime>();
    elsewhere.AddComponent<UIPage>();

    // Despite its name this call also refills the sleep times, takes the scene name from the
    // engine's scene and renames the root to "SceneData".
    registry.GetAllAnimHelpers();
    ASSERT_EQ(registry.animHelpers.size(), 1u);
    EXPECT_EQ(registry.animHelpers[0].Get(), mover);
    ASSERT_EQ(registry.sleepTimes.size(), 2u);
    // Shed was made before Bed, so it is the first child of Props and its contents are visited
    // first, even though Bed's component was added earlier. The order matters because a sleep
    // time's position in the list is part of its roll's seed.
    EXPECT_EQ(registry.sleepTimes[0].Get(), hidden) << "hierarchy order: the shed comes first";
    EXPECT_EQ(registry.sleepTimes[1].Get(), bed);
    EXPECT_EQ(registry.sceneName, "Village");
    EXPECT_EQ(root.name(), "SceneData");
    registry.GetAllUseItems();
    ASSERT_EQ(registry.useItems.size(), 1u);
    EXPECT_EQ(registry.useItems[0].Get(), rod);
    registry.GetAllSimpleAnims();
    ASSERT_EQ(registry.simpleAnims.size(), 1u);
    EXPECT_EQ(registry.simpleAnims[0].Get(), anim);
    registry.GetLights();
    ASSERT_EQ(registry.lights.size(), 1u);
    EXPECT_EQ(registry.lights[0].Get(), &lamp);
    registry.GetUIIndicators();
    ASSERT_EQ(registry.uiIndicators.size(), 1u);
    EXPECT_EQ(registry.uiIndicators[0].Get(), marker);
    // Finds the canvas and fills the page list in the same call; the page in the other scene must
    // not appear in it.
    registry.GetCanvas();
    EXPECT_EQ(registry.uiCanvas.Get(), canvas);
    ASSERT_EQ(registry.extraPages.size(), 1u);
    EXPECT_EQ(registry.extraPages[0].Get(), page);
}

TEST_F(SceneDataTest, SetTimeTakesTheGameCameraAndTheMainCanvasMatch) {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    auto* cam = cameraObject.AddComponent<engine::Camera>();
    auto* cameraManager = cameraObject.AddComponent<CameraManager>();
    cameraManager->thisCam = cam;
    ASSERT_EQ(CameraManager::instance, cameraManager);
    GameObject& mainCanvas = GameObject::Create("UICanvas");
    auto* mainScaler = mainCanvas.AddComponent<engine::CanvasScaler>();
    mainScaler->matchWidthOrHeight = 0.75f;
    UIController* ui = GameObject::Create("UI").AddComponent<UIController>();
    // The canvas goes on the object that already carries the 0.75 scaler, so the controller's
    // uiCanvas leads to the value the registry's own scaler has to take over.
    ui->uiCanvas = mainCanvas.AddComponent<engine::Canvas>();

    SceneData& registry = MakeRegistry("Village");
    GameObject& own = GameObject::Create("Canvas", &registry.gameObject());
    auto* canvas = own.AddComponent<engine::Canvas>();
    auto* scaler = own.AddComponent<engine::CanvasScaler>();
    registry.uiCanvas = canvas;
    RunSetTime(registry);
    EXPECT_EQ(canvas->worldCamera.Get(), cam);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.75f);
}

TEST_F(SceneDataTest, SceneAttacherHangsItsObjectUnderTheLastMatchingRoot) {
    engine::Scene main = engine::SceneManager::CreateScene("Main");
    GameObject::Create("Anchor", main);
    // Two roots share the name "Anchor". The object must end up under this later one, so a search
    // that stops at its first match would fail.
    GameObject& last = GameObject::Create("Anchor", main);
    GameObject::Create("Other", main);
    engine::Scene village = engine::SceneManager::CreateScene("Village");
    GameObject& sign = GameObject::Create("Sign", village);
    auto* attacher = sign.AddComponent<SceneAttacher>();
    attacher->_SceneName = "Main";
    attacher->ObjName = "Anchor";
    GameObject& stray = GameObject::Create("Stray", village);
    auto* lost = stray.AddComponent<SceneAttacher>();
    lost->_SceneName = "Missing";
    lost->ObjName = "Anchor";
    // Attaching is not called by hand; it happens during this frame. The sign moves into the
    // "Main" scene along with its new parent, while the stray names a scene that is not loaded and
    // stays a root where it was.
    Frames(1);
    ASSERT_NE(sign.transform().parent(), nullptr);
    EXPECT_EQ(&sign.transform().parent()->gameObject(), &last);
    EXPECT_EQ(sign.scene(), main);
    EXPECT_EQ(stray.transform().parent(), nullptr);
    EXPECT_EQ(stray.scene(), village);
}

TEST_F(SceneDataTest, LoadSceneByBuildIndexInSingleMode) {
    engine::Project project;
    // A build index is a position in this list: "Launch" is 0 and "NibuTrails" is 1, so 2 is the
    // first index out of range.
    project.scenes = {"Launch", "NibuTrails"};
    engine::Project::SetCurrent(project);
    UseScenes({"Launch", "NibuTrails"});
    // "Launch" is loaded first so that the later single-mode load has a scene to replace.
    engine::SceneManager::LoadScene("Launch", engine::LoadSceneMode::Single);
    Frames(1);
    auto* utils = GameObject::Create("Utils").AddComponent<SceneUtils>();
    {
        engine::LogCapture log;
        // One index past the end and one below zero: each logs one error and does not throw, and
        // the valid load below still works after them.
        utils->loadScene(2);
        utils->loadScene(-1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no scene at build index 2"));
    }
    utils->loadScene(1);
    Frames(1);
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded("NibuTrails"));
    EXPECT_FALSE(engine::SceneManager::IsSceneLoaded("Launch")) << "single mode";
}

} // namespace
