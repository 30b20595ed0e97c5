// The game manager on a small main scene built in code (a temporary data folder, a manual clock):
// the tap conditions and the tag routing, the delayed save, pause, resume and quit, the language
// and the new game; and a scripted host run of the sample main scene that starts a new game,
// saves and loads it again.

#include "core/GameManager.h"

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "economy/CarrotFarm.h"
#include "economy/FertiliserSystem.h"
#include "economy/UseItem.h"
#include "host/Host.h"
#include "platform/Camera.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "services/publisher/NotificationManager.h"
#include "story/Dialogue.h"
#include "story/DialogueManager.h"
#include "story/LocalisationHelper.h"
#include "support/GameFixture.h"
#include "support/PastTheTutorial.h"
#include "support/RecordingDoubles.h"
#include "ui/Blackout.h"
#include "ui/CameraManager.h"
#include "ui/ExitPopup.h"
#include "ui/OptionsUIPage.h"
#include "ui/Pages.h"
#include "ui/UIController.h"
#include "ui/UIWorldItem.h"
#include "world/AddItemTrigger.h"
#include "world/AudioManager.h"
#include "world/CubicleSleepTime.h"
#include "world/InteractItem.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using namespace doubles;

// A layer index, not a mask: the props carry it as it is, while the manager's tap layers hold the
// bit 1 << 8.
constexpr int kWorldLayer = 8;
// Written to the log when a save really takes place. The tests count it to tell a save from a
// request that was turned down.
constexpr const char* kSaveLine = "Cloud Save - Saving game...";

/// The pieces of the built scene the tests look at (valid until the next Reset).
struct MainScene {
    GameManager* gm = nullptr;
    RecordingUIController* ui = nullptr;
    RecordingCarrotFarm* farm = nullptr;
    RecordingNotificationManager* notifications = nullptr;
    RecordingDialogueManager* dialogues = nullptr;
    RecordingWorldItem* bubble = nullptr;
    Blackout* fade = nullptr;
    engine::Image* overlay = nullptr;
    GameObject* zaru = nullptr;
    GameObject* blocker = nullptr; ///< a full-screen widget, inactive until a test needs the pointer over UI
    GameObject* fertiliserPanel = nullptr;
    GameObject* noAdsOffer = nullptr;
    engine::Text* carrotsLabel = nullptr;
    engine::Text* titleLabel = nullptr; ///< written by the UI-string refresh before the first frame
    GameObject* world = nullptr;
    UIPage* info = nullptr;             ///< a global page of the controller
    UIPage* help = nullptr;             ///< another global page
    engine::Text* debugLabel = nullptr; ///< the settings page's debug field
};

// Counts entries whose whole text is equal, so a longer line that merely holds the text does not
// add to the count.
int CountLines(const engine::LogCapture& log, std::string_view text) {
    int n = 0;
    for (const engine::LogEntry& e : log.Entries())
        n += e.text == text ? 1 : 0;
    return n;
}

class GameManagerTest : public gametest::GameFixture {
  protected:
    GameManagerTest() : GameFixture({.clock = gametest::LocalTime(2026, 12, 27, 10, 0)}) {}

    /// A fresh engine over the same data folder and clock (a restart of the app).
    static void Restart() { engine::Engine::Reset(); }

    /// The main scene: camera, canvas, UI controller, services, the game manager, and world objects
    /// on the tap layer. `beforeAwake` runs with every field set and no Awake yet.
    static MainScene Build(const std::function<void(MainScene&)>& beforeAwake = {}) {
        MainScene s;
        {
            // Holds back every Awake until the block closes. Objects made early can therefore
            // refer to ones made later, and the game manager wakes to find all its fields filled
            // in.
            engine::ConstructionScope scope;
            GameObject& camera = GameObject::Create("Main Camera");
            camera.tag = "MainCamera";
            // Set back on the z axis, so that the props at z = 0 lie in front of the camera.
            camera.transform().SetPosition({0.f, 0.f, -10.f});
            camera.AddComponent<engine::Camera>();
            auto* cameraManager = camera.AddComponent<RecordingCameraManager>();

            GameObject& canvas = GameObject::Create("Canvas");
            canvas.AddComponent<engine::RectTransform>();
            canvas.AddComponent<engine::Canvas>();
            GameObject& label = GameObject::Create("Carrots", &canvas);
            label.AddComponent<engine::RectTransform>();
            s.carrotsLabel = label.AddComponent<engine::Text>();
            // A label that took raycasts would count as a widget under the pointer and could
            // swallow taps meant for the world.
            s.carrotsLabel->raycastTarget = false;
            GameObject& bubble = GameObject::Create("UseItemBubble", &canvas);
            bubble.AddComponent<engine::RectTransform>();
            // Scale zero is the closed state. The manager judges whether the bubble is open by its
            // size, so starting at full scale would look like an open bubble.
            bubble.transform().SetLocalScale({0.f, 0.f, 0.f});
            s.bubble = bubble.AddComponent<RecordingWorldItem>();
            s.blocker = &GameObject::Create("Blocker", &canvas);
            auto* rect = s.blocker->AddComponent<engine::RectTransform>();
            // Anchors at opposite corners with no extra size stretch the widget over the whole
            // canvas, so it covers a tap at whatever point a test picks.
            rect->anchorMin = {0.f, 0.f};
            rect->anchorMax = {1.f, 1.f};
            rect->sizeDelta = {0.f, 0.f};
            s.blocker->AddComponent<engine::Image>();
            s.blocker->SetActive(false);
            s.fertiliserPanel = &GameObject::Create("FertiliserPanel", &canvas);
            s.fertiliserPanel->SetActive(false);
            // Left active, so that a test can see the manager hide it for a player who has bought
            // the offer.
            s.noAdsOffer = &GameObject::Create("NoAdsOffer", &canvas);
            GameObject& fadeObject = GameObject::Create("Blackout", &canvas);
            s.overlay = fadeObject.AddComponent<engine::Image>();
            s.fade = fadeObject.AddComponent<Blackout>();

            GameObject& ui = GameObject::Create("UI");
            s.ui = ui.AddComponent<RecordingUIController>();
            s.dialogues = ui.AddComponent<RecordingDialogueManager>();
            s.ui->dialogueManager = s.dialogues;
            s.ui->carrotsDisplay = s.carrotsLabel;
            GameObject& title = GameObject::Create("Title", &canvas);
            title.AddComponent<engine::RectTransform>();
            s.titleLabel = title.AddComponent<engine::Text>();
            // A marker text: as long as it is still there, the refresh of the UI strings has not
            // run.
            s.titleLabel->text = "scene text";
            UIController::UIString titleString;
            titleString.text.EN = "Carrot Park";
            titleString.text.CNSimplified = "胡萝卜乐园";
            titleString.textBoxes = {engine::Ref<engine::Text>(s.titleLabel)};
            // Picks the second font of the entry for the current language, which for simplified
            // Chinese is "HeiBold".
            titleString.useFontSwitch = 2;
            s.ui->uiStrings = {titleString};
            GameObject::Create("LocalisationHelper").AddComponent<LocalisationHelper>()->fontSwitches = {
                {{LocalisationHelper::Language::EN}, "Latin", "LatinBold", "LatinThin"},
                {{LocalisationHelper::Language::CNSimplified}, "Hei", "HeiBold", "HeiThin"}};
            // Two plain global pages: the info popup and the help popup fade, so they hide later.
            s.info = GameObject::Create("GameOverUI", &canvas).AddComponent<GameOverUI>();
            s.help = GameObject::Create("ExitPopup", &canvas).AddComponent<ExitPopup>();
            auto* settings = GameObject::Create("OptionsUIPage", &canvas).AddComponent<OptionsUIPage>();
            GameObject& debugField = GameObject::Create("DebugText", &settings->gameObject());
            debugField.AddComponent<engine::RectTransform>();
            s.debugLabel = debugField.AddComponent<engine::Text>();
            auto* field = debugField.AddComponent<engine::InputField>();
            // The label behind the input field is kept in `s.debugLabel`, so a test can read what
            // creation reports there.
            field->textComponent = s.debugLabel;
            settings->debugField = field;
            s.ui->settingsPage = settings;
            s.ui->pages = {s.info, s.help, settings};

            GameObject& services = GameObject::Create("Services");
            auto* audio = services.AddComponent<RecordingAudioManager>();
            s.notifications = services.AddComponent<RecordingNotificationManager>();

            GameObject& world = GameObject::Create("World");
            s.world = &world;
            s.farm = Prop(world, "Garden", "carrot", {0.f, -3.f}).AddComponent<RecordingCarrotFarm>();
            s.zaru = &Prop(world, "Zaru", "interactableObject", {-1.5f, -1.f});
            s.zaru->AddComponent<Dialogue>();
            // Starts hidden, so that finding it active shows that a new game brought it in.
            s.zaru->SetActive(false);
            GameObject& bag = Prop(world, "FertiliserBag", "fertiliser", {-1.5f, 1.f});
            auto* fertiliser = bag.AddComponent<FertiliserSystem>();

            GameObject& manager = GameObject::Create("GameManager");
            s.gm = manager.AddComponent<GameManager>();
            s.gm->Zaru = s.zaru;
            s.gm->useItem = s.bubble;
            s.gm->tapLayers = engine::LayerMask(1 << kWorldLayer);
            s.gm->farm = s.farm;
            s.gm->fertiliserSystem = fertiliser;
            s.gm->cameraManager = cameraManager;
            s.gm->audio = audio;
            s.gm->blackout = s.fade;
            s.gm->fertilizerGo = s.fertiliserPanel;
            s.gm->noAdsUi = s.noAdsOffer;
            // A table that covers the new game's activity; its entries never end by time and show
            // nothing of their own.
            GameManager::Activity idle;
            idle.activityName = "Idle";
            idle._activitiesTime = -1;
            idle.location = GameManager::SubLocation::MushroomVillage_Home;
            // Indexes 0 to 39, which takes in activity 37, the one a new game starts with.
            s.gm->activities.assign(40, idle);
            cameraManager->borders.push_back({.sceneName = "", .subLocation = GameManager::SubLocation::MushroomVillage_Home});
            // The last step before the Awakes run, so a test can add objects here and have them
            // wake together with the rest of the scene.
            if (beforeAwake) beforeAwake(s);
        }
        return s;
    }

    /// A tappable world object with a unit box collider on the tap layer.
    static GameObject& Prop(GameObject& parent, const std::string& name, const std::string& tag, Vector2 at) {
        GameObject& go = GameObject::Create(name, &parent);
        go.tag = tag;
        go.layer = kWorldLayer;
        go.transform().SetPosition({at.x, at.y, 0.f});
        go.AddComponent<engine::BoxCollider2D>();
        return go;
    }

    // Needs the main camera of the current scene, so it can be called only once Build has run. The
    // case tables wrap their touches in functions for this reason.
    static Vector2 ScreenOf(Vector2 world) {
        const Vector3 p = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0.f});
        return {p.x, p.y};
    }
    static void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Tick(dt);
    }
    /// A tap on a world point: down in one frame, up in the next.
    static void TapWorld(Vector2 world) {
        engine::Input::QueueTap(ScreenOf(world));
        Frames(2);
    }
    /// A touch that goes down, then comes up `pixels` to the right in the next frame.
    static void DownAndUpMoved(Vector2 screen, float pixels) {
        // The press is handled in a frame of its own, but the release is only queued here; the
        // caller has to run at least one more frame for it to take effect.
        engine::Input::QueueTouch(0, engine::TouchPhase::Began, screen);
        Frames(1);
        engine::Input::QueueTouch(0, engine::TouchPhase::Ended, {screen.x + pixels, screen.y});
    }
    /// Past the tutorial, so unforced saves write and pause acts, and with nothing left of the new
    /// game's greeting routine (the crop no longer forced ready).
    static void FinishTutorial(MainScene& s) {
        // Undoing the tutorial and setting the progress are separate steps from `gameInit`, which
        // normally waits for the first additive scene load. Pausing needs both the progress and
        // that flag.
        gametest::UndoNewGameTutorial(*s.gm);
        SaveManager::save.tutorialProgress = 5;
        s.gm->gameInit = true;
    }

    // Read once, when the fixture is made; the host run places its own data folder below it.
    const fs::path dataDir_ = DataDir();
};

// ---- tap dispatch ----

TEST_F(GameManagerTest, TapRunsOnlyWhenEveryConditionHolds) {
    // The centre of the Garden prop, so a tap that gets through shows up as exactly one collected
    // crop.
    const Vector2 garden{0.f, -3.f};
    struct Case {
        const char* name;
        std::function<void(MainScene&)> arrange; ///< before the touch
        std::function<void()> touch;             ///< queues the touch (or none)
        bool routed;
    };
    // Each failing row breaks one condition and leaves the others met, so its result can be laid
    // to that condition. The distance limit excludes its own value: 2 pixels is a drag, 1.5 still
    // a tap.
    const Case cases[] = {
        {"no touch", {}, [] {}, false},
        {"a page is open", [](MainScene& s) { s.info->Open(); }, [&] { engine::Input::QueueTap(ScreenOf(garden)); }, false},
        {"touch not ended", {}, [&] { engine::Input::QueueTouch(0, engine::TouchPhase::Began, ScreenOf(garden)); }, false},
        {"moved 2 pixels", {}, [&] { DownAndUpMoved(ScreenOf(garden), 2.f); }, false},
        {"over a widget", [](MainScene& s) { s.blocker->SetActive(true); }, [&] { engine::Input::QueueTap(ScreenOf(garden)); },
         false},
        {"world held by an animation", [](MainScene&) { GameManager::noInteract = true; },
         [&] { engine::Input::QueueTap(ScreenOf(garden)); }, false},
        {"moved under 2 pixels", {}, [&] { DownAndUpMoved(ScreenOf(garden), 1.5f); }, true},
        {"all clear", {}, [&] { engine::Input::QueueTap(ScreenOf(garden)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Flags such as `GameManager::noInteract` are static and outlive a scene. The last two
        // rows can route only because the fresh start leaves that flag cleared after the row that
        // set it.
        Restart();
        MainScene s = Build();
        Frames(1);
        // Runs after the first frame, so that start-up work cannot undo what the row arranges.
        if (c.arrange) c.arrange(s);
        c.touch();
        // Two frames take in the press and the release, and one more would show a tap that was
        // handled twice.
        Frames(3);
        EXPECT_EQ(s.farm->collects, c.routed ? 1 : 0);
    }
}

TEST_F(GameManagerTest, TagsRouteTheTap) {
    struct Case {
        const char* name;
        const char* tag;
        int tutorialProgress;
        int fertiliser;
        int superFertiliser;
    };
    const Case cases[] = {
        {"crop", "carrot", 0, 0, 0},
        {"visitor after the tutorial", "interactableObject", 5, 0, 0},
        {"visitor during the tutorial", "interactableObject", 4, 0, 0},
        {"prop", "InteractItem", 0, 0, 0},
        {"pickup", "AddItemTrigger", 0, 0, 0},
        {"fertiliser held", "fertiliser", 0, 1, 0},
        {"super fertiliser held", "fertiliser", 0, 0, 1},
        {"no fertiliser", "fertiliser", 0, 0, 0},
        {"untagged", "Untagged", 5, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Filled in by the function passed to Build, which captures them by reference; they are
        // null until Build returns.
        RecordingInteractItem* prop = nullptr;
        RecordingAddItemTrigger* pickup = nullptr;
        Dialogue* dialogue = nullptr;
        MainScene s = Build([&](MainScene& built) {
            GameObject& target = Prop(*built.world, "Target", c.tag, {1.5f, 3.f});
            prop = target.AddComponent<RecordingInteractItem>();
            pickup = target.AddComponent<RecordingAddItemTrigger>();
            dialogue = target.AddComponent<Dialogue>();
        });
        // Set after Build, because creating the manager writes the values of a new game into the
        // record and would overwrite these.
        SaveManager::save.tutorialProgress = c.tutorialProgress;
        SaveManager::save.fertiliser = c.fertiliser;
        SaveManager::save.superFertiliser = c.superFertiliser;
        // The target carries every kind of component, so only the tag can pick the route.
        Frames(1);
        TapWorld({1.5f, 3.f});

        // Made a string so that the comparisons below go by content; two `const char*` values
        // would be compared by address.
        const std::string tag = c.tag;
        EXPECT_EQ(s.farm->collects, tag == "carrot" ? 1 : 0);
        EXPECT_EQ(prop->taps, tag == "InteractItem" ? 1 : 0);
        EXPECT_EQ(pickup->pickups, tag == "AddItemTrigger" ? 1 : 0);
        // The limit lies between the two visitor rows: progress 4 still blocks the talk, and 5
        // allows it.
        const bool talks = tag == "interactableObject" && c.tutorialProgress > 4;
        EXPECT_EQ(s.dialogues->conversations, talks ? 1 : 0);
        if (talks) {
            // The scene's hidden visitor has a dialogue of its own, so this checks that the talk
            // went to the object under the tap.
            EXPECT_EQ(s.dialogues->lastDialogue.Get(), dialogue);
        }
        // Either kind of fertiliser is enough for the panel. With none held the tap reaches the
        // bag and opens nothing.
        const bool panel = tag == "fertiliser" && (c.fertiliser > 0 || c.superFertiliser >= 1);
        EXPECT_EQ(s.fertiliserPanel->activeSelf(), panel);
    }
}

TEST_F(GameManagerTest, UseItemBubbleOpensForAnotherActivityAndClosesOnTheNextTap) {
    struct Case {
        const char* name;
        int activityNum;
        bool opens;
        // Whether the item's idle animation object is switched off when the bubble opens; of the
        // two rows that open it, only the fishing one does this.
        bool idleHidden;
    };
    const Case cases[] = {
        {"fishing, another activity", 41, true, true},
        {"plain item, another activity", 12, true, false},
        {"the current activity", 37, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        UseItem* item = nullptr;
        GameObject* idle = nullptr;
        MainScene s = Build([&](MainScene& built) {
            GameObject& rod = Prop(*built.world, "Rod", "Item", {1.5f, 1.f});
            item = rod.AddComponent<UseItem>();
            item->activityNum = c.activityNum;
            idle = &GameObject::Create("Idle", &rod);
            item->anim = idle;
        });
        // The last row relies on 37 being the running activity. Should a new game start with
        // another, this stops the test rather than let that row fail for the wrong reason.
        ASSERT_EQ(SaveManager::save.currentActivity, 37);
        Frames(1);
        TapWorld({1.5f, 1.f});
        if (!c.opens) {
            EXPECT_TRUE(s.bubble->triggers.empty());
            // With no bubble opened the number stays 0, and the rest of the loop body has nothing
            // to close.
            EXPECT_EQ(s.gm->itemactivitynum, 0);
            continue;
        }
        // Opened and left open: the closing test after the routing sees the bubble not grown yet.
        EXPECT_EQ(s.bubble->triggers, std::vector<std::string>{"Open"});
        EXPECT_FLOAT_EQ(s.bubble->worldPos.x, 1.5f);
        // The bubble sits 0.4 above the item, at 1 + 0.4, and keeps its x.
        EXPECT_FLOAT_EQ(s.bubble->worldPos.y, 1.4f);
        EXPECT_EQ(s.bubble->positionUpdates, 1);
        EXPECT_EQ(s.gm->itemactivitynum, c.activityNum);
        EXPECT_EQ(idle->activeSelf(), !c.idleHidden);
        // By now the bubble has grown past the size that counts as open, which the closing tap
        // below depends on.
        EXPECT_GT(s.bubble->transform().localScale().magnitude(), 0.1f);

        // A tap on nothing closes the open bubble (before and after the routing).
        s.bubble->triggers.clear();
        // No prop lies near this point, so the tap has no route and does nothing but close the
        // bubble.
        TapWorld({-2.5f, 4.f});
        EXPECT_EQ(s.bubble->triggers, (std::vector<std::string>{"Close", "Close"}));
        EXPECT_LT(s.bubble->transform().localScale().magnitude(), 0.1f);
    }
}

// ---- the frame ----

TEST_F(GameManagerTest, FrameDrivesTheCropTickAndTheSubsystemUpdates) {
    MainScene s = Build();
    // The manager reaches these parts as singletons. The cast shows that the recording versions
    // are the ones registered; otherwise the counters below would belong to objects that nobody
    // calls.
    auto* camera = dynamic_cast<RecordingCameraManager*>(CameraManager::instance.Get());
    auto* audio = dynamic_cast<RecordingAudioManager*>(AudioManager::instance.Get());
    ASSERT_TRUE(camera && audio);
    constexpr float kDt = 0.125f;
    // The step is exact in binary, so 36 frames add up to 4.5 s without drift. At one crop refresh
    // in nine frames that makes 36 / 9 = 4.
    Frames(36, kDt); // 4.5 s
    // The tick fills up to 1 s and refreshes on the frame after, so once every nine frames here.
    EXPECT_EQ(s.farm->timeUpdates, 4);
    EXPECT_EQ(camera->updates, 36);
    EXPECT_EQ(s.ui->uiUpdates, 36);
    EXPECT_EQ(s.ui->lateUiUpdates, 36);
    EXPECT_EQ(audio->updates, 36);
}

// ---- the delayed save ----

TEST_F(GameManagerTest, DelayedSaveRunsOnceASecondAfterTheLastCall) {
    MainScene s = Build();
    // Saves that are not forced write nothing during the tutorial, so without this the countdown
    // would end with no save line to count.
    FinishTutorial(s);
    Frames(1);
    // Opened after the scene is up, so that lines written during creation are not counted.
    engine::LogCapture log;
    constexpr float kDt = 0.125f; // exact in binary, so 8 frames are exactly one second
    int frame = 0;
    int savedAtFrame = -1;
    for (; frame < 40; ++frame) {
        // The calls come before frames 0, 4, 8 and 12. Each finds the countdown half spent and
        // sets it back to a full second, so the earlier calls lead to no save of their own.
        if (frame % 4 == 0 && frame <= 12) s.gm->DelaySave(); // every half second, four times
        engine::Engine::Tick(kDt);
        if (savedAtFrame < 0 && CountLines(log, kSaveLine) > 0) savedAtFrame = frame;
    }
    // The loop runs on for twenty frames after the save, long enough for a second countdown to
    // show if one had been left over.
    EXPECT_EQ(CountLines(log, kSaveLine), 1);
    EXPECT_EQ(CountLines(log, "--------------调用保存----------------"), 1);
    // The last call came before frame 12; eight frames of 1/8 s later the countdown reaches 0.
    EXPECT_EQ(savedAtFrame, 12 + 7);
    // The timer rests at exactly 0, which is the idle state, and does not run on below it.
    EXPECT_EQ(s.gm->delaySaveTimer, 0.f);
}

TEST_F(GameManagerTest, DelayedSaveWritesNothingDuringTheTutorial) {
    MainScene s = Build();
    engine::LogCapture log;
    s.gm->DelaySave();
    // Well past the one-second delay. The countdown does end and the save is asked for, as the
    // first count shows; it is the save itself that declines.
    Frames(10, 0.25f);
    EXPECT_EQ(CountLines(log, "--------------调用保存----------------"), 1);
    EXPECT_EQ(CountLines(log, kSaveLine), 0);
    EXPECT_FALSE(SaveManager::BinarySaveExists());
}

// ---- pause, resume, quit ----

TEST_F(GameManagerTest, PauseActsOnlyAfterTheFirstSceneAndTheTutorial) {
    struct Case {
        const char* name;
        bool gameInit;
        int tutorialProgress;
        bool acts;
    };
    // The first two rows each fail one of the two conditions and meet the other, so neither
    // condition can stand in for the other.
    const Case cases[] = {
        {"before the first location scene", false, 5, false},
        {"during the tutorial", true, 4, false},
        {"in play", true, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        MainScene s = Build();
        Frames(1);
        s.gm->gameInit = c.gameInit;
        SaveManager::save.tutorialProgress = c.tutorialProgress;
        // A ready crop is what makes a pause schedule the reminder; without it a count of 0 would
        // prove nothing about the first two rows.
        s.farm->forceReady = true;
        s.gm->DelaySave();
        const engine::DateTime before = SaveManager::save.AwayTime;
        // Moves the clock on, so that a new away time can be told from the old one.
        engine::Clock::Advance(engine::TimeSpan::FromMinutes(30));

        engine::LogCapture log;
        engine::Engine::SendApplicationPause(true);
        EXPECT_EQ(CountLines(log, kSaveLine), c.acts ? 1 : 0);
        EXPECT_EQ(s.notifications->forgotCarrots, c.acts ? 1 : 0);
        if (c.acts) {
            const engine::DateTime now = engine::Clock::Now();
            EXPECT_EQ(SaveManager::save.AwayTime, now);
            // The mirror is the same moment as a float, so it has to be stamped together with the
            // full date.
            EXPECT_EQ(SaveManager::save.awayTimeOA, now.ToOADateFloat());
            EXPECT_EQ(s.gm->delaySaveTimer, 0.f) << "the pending delayed save is dropped";
        } else {
            EXPECT_EQ(SaveManager::save.AwayTime, before);
            // No frame has run since the delayed save was asked for, so an untouched countdown
            // still stands at its full second.
            EXPECT_EQ(s.gm->delaySaveTimer, 1.f);
        }
    }
}

TEST_F(GameManagerTest, PauseWithTheCropGrowingSchedulesNoReminder) {
    MainScene s = Build();
    Frames(1);
    FinishTutorial(s);
    // The crop is planted at this very moment, and the refresh then makes the farm work out its
    // state anew; the pause should find it still growing.
    SaveManager::save.CarrotStartTime = engine::Clock::Now();
    s.farm->UpdateCarrot();
    engine::Engine::SendApplicationPause(true);
    EXPECT_EQ(s.notifications->forgotCarrots, 0);
}

TEST_F(GameManagerTest, ResumeAfterOpenURLKeepsPagesOnceAndClearsTheMark) {
    MainScene s = Build();
    Frames(1);
    FinishTutorial(s);
    s.info->Open();
    s.help->Open();
    // Opening pages may close others, so calls are counted from here on and not from zero.
    const int closesBefore = s.ui->turnOffPagesCalls;
    s.gm->OpenURL("https://example.invalid/privacy");
    // A static mark that tells the next resume to leave pages alone, as the player went away
    // through the game's own link.
    EXPECT_TRUE(UIController::dontClosePopups);
    ASSERT_EQ(engine::Device::OpenedURLs().size(), 1u);
    EXPECT_EQ(engine::Device::OpenedURLs()[0], "https://example.invalid/privacy");

    const int refreshesBefore = s.farm->carrotUpdates;
    // Going to the browser and coming back, as the game sees it: a pause followed by a resume.
    engine::Engine::SendApplicationPause(true);
    engine::Engine::SendApplicationPause(false);
    EXPECT_TRUE(s.info->IsVisible() && s.help->IsVisible()) << "the pages stay open after the game's own URL";
    EXPECT_FALSE(UIController::dontClosePopups);
    // The resume cancels one notification, and it does so even while the mark keeps the pages
    // open.
    EXPECT_EQ(s.notifications->cancelled, std::vector<int>{666});
    EXPECT_GT(s.farm->carrotUpdates, refreshesBefore) << "the checks ran";

    // A second round trip with the mark used up, so it behaves like an ordinary return to the
    // game.
    engine::Engine::SendApplicationPause(true);
    engine::Engine::SendApplicationPause(false);
    EXPECT_FALSE(s.info->IsVisible() || s.help->IsVisible()) << "the next resume closes the pages";
    // One call more than before across both resumes, which shows that the first one did not make
    // it.
    EXPECT_EQ(s.ui->turnOffPagesCalls, closesBefore + 1);
    EXPECT_EQ(s.notifications->cancelled, (std::vector<int>{666, 666}));
}

TEST_F(GameManagerTest, LeaveGameRemindsStampsAndSaves) {
    MainScene s = Build();
    Frames(1);
    FinishTutorial(s);
    s.farm->forceReady = true;
    const float mirrorBefore = SaveManager::save.awayTimeOA;
    // Two hours is far more than the few minutes between neighbouring float dates, so the mirror
    // is sure to change. A shift of a minute could round to the same value.
    engine::Clock::Advance(engine::TimeSpan::FromHours(2));
    engine::LogCapture log;
    s.gm->LeaveGame();
    EXPECT_EQ(s.notifications->forgotCarrots, 1);
    EXPECT_EQ(CountLines(log, kSaveLine), 1);
    // The save itself stamps the away time and its mirror afresh.
    EXPECT_EQ(SaveManager::save.AwayTime, engine::Clock::Now());
    EXPECT_NE(SaveManager::save.awayTimeOA, mirrorBefore);
}

TEST_F(GameManagerTest, QuitSaves) {
    Build();
    Frames(1);
    // `gameInit` is left unset on purpose here: unlike a pause, quitting saves even when no
    // location scene has been loaded yet.
    SaveManager::save.tutorialProgress = 5;
    engine::LogCapture log;
    engine::Engine::SendApplicationQuit();
    EXPECT_EQ(CountLines(log, kSaveLine), 1);
    EXPECT_TRUE(SaveManager::BinarySaveExists());
}

// ---- creation ----

TEST_F(GameManagerTest, NewGameValuesReachTheRecord) {
    // Opened before Build, because the lines looked for are written while the manager is created.
    engine::LogCapture log;
    MainScene s = Build();
    const GameManager::Save& save = SaveManager::save;
    EXPECT_EQ(GameManager::instance, s.gm);
    EXPECT_EQ(save.carrots, 500);
    EXPECT_EQ(save.currentActivity, 37);
    EXPECT_EQ(save.NextActivity, 37);
    EXPECT_EQ(save.tutorialProgress, 0);
    EXPECT_EQ(save.happiness, 100);
    EXPECT_TRUE(save.gachaCollected.has_value());
    // A full day before the clock's present time, which has not moved since the start of the test.
    EXPECT_EQ(save.CarrotStartTime, engine::Clock::Now().AddHours(-24));
    EXPECT_TRUE(s.zaru->activeSelf());
    EXPECT_TRUE(s.ui->menuLocked);
    EXPECT_TRUE(s.ui->coinsLocked);
    EXPECT_EQ(s.carrotsLabel->text, "500");
    EXPECT_NE(s.debugLabel->text.find("Creating new save!"), std::string::npos);
    // Creation asks for a delayed save, and no frame has yet taken anything off the countdown.
    EXPECT_EQ(s.gm->delaySaveTimer, 1.f);
    // The screen starts black, yet its status reads clear: the first fade-out runs in full.
    EXPECT_EQ(s.overlay->color.a, 1.f);
    EXPECT_TRUE(s.overlay->raycastTarget);
    EXPECT_EQ(s.fade->fadeStatus, Blackout::FadeStatus::White);
    EXPECT_TRUE(log.Contains("NewSave"));
    EXPECT_TRUE(log.Contains("tutorial boys!"));

    // Before the first frame.
    EXPECT_FALSE(s.ui->coinsOpened);
    EXPECT_EQ(s.titleLabel->text, "scene text");
    // Splits creation from the first frame: what is checked above happens in Awake, and what is
    // checked below must wait for the frame.
    Frames(1);
    EXPECT_TRUE(s.ui->coinsOpened);
    EXPECT_EQ(engine::Device::TargetFrameRate(), 60);
    EXPECT_GE(s.farm->carrotUpdates, 1);
    EXPECT_EQ(s.notifications->clearedShown, 1);
    EXPECT_EQ(s.titleLabel->text, "胡萝卜乐园") << "the UI strings are written in the forced language";
    EXPECT_EQ(s.titleLabel->font, "HeiBold");
    // The offer stays up because a new record does not have `noAds` set.
    EXPECT_TRUE(s.noAdsOffer->activeSelf());
}

TEST_F(GameManagerTest, LanguageIsForcedToSimplifiedChinese) {
    using Language = LocalisationHelper::Language;
    struct Case {
        const char* name;
        int storedPref; ///< -1: no "lang" preference
        bool picked;    ///< a first-run pick (Japanese) was made
    };
    const Case cases[] = {
        {"nothing stored", -1, false},
        {"stored French", 2, false},
        {"picked Japanese", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Preferences live in the data folder and last through a restart, so the language stored
        // by one case would carry over into the next.
        engine::Prefs::DeleteKey("lang");
        if (c.storedPref >= 0) engine::Prefs::SetInt("lang", c.storedPref);
        LocalisationHelper::startLanguageCheck = c.picked;
        // Differs from the expected result, so a creation step that left the language alone would
        // be noticed.
        LocalisationHelper::language = Language::JPN;
        Build();
        EXPECT_EQ(SaveManager::save.language, Language::CNSimplified);
        EXPECT_EQ(LocalisationHelper::language, Language::CNSimplified);
        EXPECT_FALSE(LocalisationHelper::startLanguageCheck);
    }
}

TEST_F(GameManagerTest, AStoredGameLoadsAndHidesTheBoughtOffer) {
    {
        Build();
        Frames(1);
        // Without this the unforced save below would write nothing, and the second start would
        // find no game to load.
        SaveManager::save.tutorialProgress = 5;
        SaveManager::save.carrots = 1234;
        SaveManager::save.noAds = true;
        // The stored language is not the forced one, so this also checks that loading a game does
        // not bring the old choice back.
        SaveManager::save.language = LocalisationHelper::Language::RU;
        SaveManager::SaveGame(false);
        ASSERT_TRUE(SaveManager::BinarySaveExists());
    }
    Restart();
    engine::LogCapture log;
    MainScene s = Build();
    EXPECT_FALSE(log.Contains("NewSave"));
    EXPECT_EQ(SaveManager::save.carrots, 1234);
    EXPECT_EQ(SaveManager::save.language, LocalisationHelper::Language::CNSimplified);
    EXPECT_EQ(s.carrotsLabel->text, "1234");
    // In the scene the object starts hidden, and a loaded game leaves it that way.
    EXPECT_FALSE(s.zaru->activeSelf()) << "only a new game brings the guide";
    // The offer is still judged after a frame, as the record is checked for the purchase when the
    // manager starts and not when it is built.
    Frames(1);
    EXPECT_FALSE(s.noAdsOffer->activeSelf());
}

TEST_F(GameManagerTest, OwningThePremiumItemMakesAPremiumPlayerFromTheNextStart) {
    // The content folder is set again on each start and ahead of Build, so that item 24 has a name
    // by the time the inventory is looked up.
    const auto start = [this] {
        engine::Resources::SetContentDir(NIBU_CONTENT_DIR); // the item catalogue names item 24
        Build();
        Frames(1);
    };
    start();
    SaveManager::save.tutorialProgress = 5;
    SaveManager::AddInventoryItem(24);
    Frames(1);
    EXPECT_FALSE(SaveManager::save.premiumUser) << "only a start looks at the item";
    // Stores the item while the flag is still false, so the flag seen after the restart can come
    // only from the item.
    SaveManager::SaveGame(false);

    Restart();
    start();
    EXPECT_TRUE(SaveManager::save.premiumUser);
    // The reverse case: the next save holds the flag without the item, and the flag has to come
    // back from the record itself.
    SaveManager::RemoveInventoryItem(24, 1);
    SaveManager::SaveGame(false);

    Restart();
    start();
    EXPECT_FALSE(SaveManager::HasInventoryItem(24));
    EXPECT_TRUE(SaveManager::save.premiumUser) << "losing the item keeps the flag";
}

TEST_F(GameManagerTest, AWipedSaveStartsANewGame) {
    {
        Build();
        Frames(1);
        SaveManager::save.tutorialProgress = 5;
        SaveManager::save.carrots = 9;
        SaveManager::SaveGame(false);
        // The save is written first and then wiped, so the second start meets a folder that did
        // hold a game. The 9 carrots would show if any of it were still read.
        SaveManager::WipeData();
    }
    Restart();
    engine::LogCapture log;
    MainScene s = Build();
    EXPECT_TRUE(log.Contains("NewSave"));
    EXPECT_EQ(SaveManager::save.carrots, 500);
    EXPECT_TRUE(s.zaru->activeSelf());
}

TEST_F(GameManagerTest, GatherersCollectTheSceneObjects) {
    CubicleSleepTime* own = nullptr;
    CubicleSleepTime* hidden = nullptr;
    MainScene s = Build([&](MainScene& built) {
        own = GameObject::Create("Bed", built.world).AddComponent<CubicleSleepTime>();
        // An inactive object is found by one gatherer and passed over by the other; the shed below
        // is the counterpart for usable items.
        GameObject& attic = GameObject::Create("Attic", built.world);
        hidden = attic.AddComponent<CubicleSleepTime>();
        attic.SetActive(false);
        GameObject::Create("Rod", built.world).AddComponent<UseItem>();
        GameObject& shed = GameObject::Create("Shed", built.world);
        shed.AddComponent<UseItem>();
        shed.SetActive(false);
    });
    engine::Scene other = engine::SceneManager::CreateScene("Elsewhere");
    // Lives in a second scene, so a search over everything loaded would return three beds and not
    // two.
    GameObject::Create("OtherBed", other).AddComponent<CubicleSleepTime>();

    s.gm->GetAllSleepTime();
    ASSERT_EQ(s.gm->sleepTimes.size(), 2u) << "its own scene's, inactive ones included";
    // The list follows the order in which the objects were made under the parent, with the
    // inactive one in its own place.
    EXPECT_EQ(s.gm->sleepTimes[0].Get(), own);
    EXPECT_EQ(s.gm->sleepTimes[1].Get(), hidden);
    s.gm->GetAllUseItems();
    EXPECT_EQ(s.gm->useItems.size(), 1u) << "active ones only";
}

TEST_F(GameManagerTest, AdditiveSceneLoadsMarkTheGameStartedUntilTheManagerIsGone) {
    // Supplies two scenes made in code, each with a single root object. It has to be set before
    // the loads below, which find their scenes through it.
    engine::SceneManager::SetSource(std::make_shared<engine::FunctionSceneSource>(
        std::vector<std::string>{"Village", "Beach"}, [](const std::string& name, engine::Scene&, std::string&) {
            GameObject::Create(name + "Root");
            return true;
        }));
    MainScene s = Build();
    Frames(1);
    EXPECT_FALSE(s.gm->gameInit);
    engine::SceneManager::LoadScene("Village", engine::LoadSceneMode::Additive);
    Frames(1);
    EXPECT_TRUE(s.gm->gameInit);
    EXPECT_EQ(s.fade->fadeStatus, Blackout::FadeStatus::FadeToWhite);
    // 31 frames of 1/60 s come to about 0.517 s, just past the end of the fade.
    Frames(31); // the fade-in's 0.5 s
    EXPECT_EQ(s.fade->fadeStatus, Blackout::FadeStatus::White);

    // Once the manager is destroyed its handler is unhooked: a later load reaches no one.
    engine::Object::Destroy(s.gm->gameObject());
    Frames(1);
    EXPECT_EQ(GameManager::instance, nullptr);
    engine::SceneManager::LoadScene("Beach", engine::LoadSceneMode::Additive);
    Frames(1);
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded("Beach"));
}

// ---- the sample main scene through the host ----

TEST_F(GameManagerTest, HostRunStartsANewGameSavesItAndLoadsItAgain) {
    host::Options options;
    options.mode = host::Mode::Run;
    options.contentDir = NIBU_CONTENT_DIR;
    // Both scripts use this one folder, which is how the second finds the game that the first has
    // saved.
    options.dataDir = (dataDir_ / "host").string();
    options.scene = "NibuTrails";
    // A fixed clock and a fixed seed make the scripted run the same each time.
    options.clock = "2026-12-27T08:30:00";
    options.seed = 7;
    const std::string scripts = std::string(NIBU_TEST_DATA_DIR) + "/scripts/";

    // The order matters: the second script loads what the first one saved.
    for (const char* script : {"main-new-game.nibu", "main-load-again.nibu"}) {
        SCOPED_TRACE(script);
        std::ostringstream out;
        int status = -1;
        {
            // Lives in a block of its own, so the host has shut down before the file is checked
            // and before the next script starts another.
            host::Host h(options, out);
            status = h.RunScriptFile(scripts + script);
        }
        // The host's own output is shown on failure, as the exit status alone does not tell which
        // step of the script went wrong.
        EXPECT_EQ(status, host::Host::kExitOk) << out.str();
        if (std::string(script) == "main-new-game.nibu") {
            EXPECT_TRUE(fs::exists(dataDir_ / "host" / SaveManager::kFileName)) << out.str();
        }
    }
}

} // namespace
