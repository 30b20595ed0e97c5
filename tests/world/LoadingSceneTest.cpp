// The loading scene and the opening cinematic on small scenes built in code: art viability, the
// launch flow by save state and memory, the held load and the tap, the fade, the skip button.

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/SceneManager.h"
#include "services/publisher/Analytics.h"
#include "story/LocalisationHelper.h"
#include "support/GameFixture.h"
#include "world/IntroPage.h"
#include "world/LoadingScreenController.h"
#include "world/cinematic/CutSceneAudioManager.h"
#include "world/cinematic/Manager.h"
#include "world/cinematic/SkipButton.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using Screen = LoadingScreenController::LoadingScreen;
// One simulated frame at 60 per second. Tests turn seconds into frame counts with it, so 32 frames
// are about 0.53 s and 54 frames are 0.9 s.
constexpr float kFrame = 1.f / 60.f;

// Runs the loading flow against three scenes that are built in code when the scene manager loads
// them. Tests load a scene by name, step frames, and reach the running loading screen through
// `controller`, which BuildLoading fills in.
class LoadingSceneTest : public gametest::GameFixture {
  protected:
    // Noon on 1 March 2026. The date and hour cases rely on it: the hour range 12 to 13 holds and
    // 19 to 24 does not, so a change of clock changes their expected results.
    LoadingSceneTest() : GameFixture({.clock = gametest::LocalTime(2026, 3, 1, 12)}) {}

    // Installs the scene source. LaunchFlow calls it again after resetting the engine, so it must
    // stay repeatable within one test.
    void SetUp() override {
        // The builder captures `this`, so loading LoadingScene a second time replaces `controller`
        // with the new scene's instance.
        engine::SceneManager::SetSource(std::make_shared<engine::FunctionSceneSource>(
            std::vector<std::string>{"LoadingScene", "OpeningCinematic", "NibuTrails"},
            [this](const std::string& name, engine::Scene&, std::string&) {
                if (name == "LoadingScene") BuildLoading();
                // The manager gets no animator, subtitle or sky here. LaunchFlow drives it
                // directly with SetAnalytics and LoadNextScene instead of playing a cinematic.
                if (name == "OpeningCinematic") GameObject::Create("Manager").AddComponent<Manager>();
                if (name == "NibuTrails") GameObject::Create("MainRoot");
                return true;
            }));
    }

    void BuildLoading() {
        GameObject& root = GameObject::Create("LoadingScreenController");
        controller = root.AddComponent<LoadingScreenController>();
        // A single entry without conditions makes the choice certain, so tests can expect
        // "Meadow.png" whatever the random state.
        controller->loadingScreens = {Screen{.texName = "Meadow.png"}};
        controller->genericPalettes = {{}};
        controller->_tips = {{}};
        auto widget = [&](const char* name) -> GameObject& {
            GameObject& go = GameObject::Create(name, &root);
            go.AddComponent<engine::RectTransform>();
            return go;
        };
        controller->loadingSlider = widget("Slider").AddComponent<engine::Slider>();
        controller->blackoutSprite = widget("Blackout").AddComponent<engine::Image>();
        // The fade is measured by this alpha, so it has to start at zero.
        controller->blackoutSprite->color = engine::Color::clear();
        controller->loadingText = widget("Text").AddComponent<engine::Text>();
        controller->loadingString.CNSimplified = "Loading";
        controller->continueString.CNSimplified = "Tap";
        GameObject& page = widget("IntroPage");
        IntroPage* introPage = page.AddComponent<IntroPage>();
        introPage->group = page.AddComponent<engine::CanvasGroup>();
        // Page and controller refer to each other: the controller shows the page, and the page
        // needs the controller for the load that follows its countdown.
        introPage->loadController = controller;
        controller->intro = introPage;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Tick(kFrame);
    }
    std::string Active() const { return engine::SceneManager::GetActiveScene().name(); }
    /// Frames until the active scene is `name` (at most `limit`); false when it never is.
    bool RunUntil(const std::string& name, int limit = 600) {
        // The name is compared before each tick, so a scene that is already active costs no frame.
        // The comparison after the loop still catches a switch made by the last tick.
        for (int i = 0; i < limit && Active() != name; ++i)
            Frames(1);
        return Active() == name;
    }
    void Tap() {
        // The tap is only queued here; the two frames that follow let the scene act on it before
        // the test looks at the result.
        engine::Input::QueueTap({540.f, 960.f});
        Frames(2);
    }

    // Set whenever LoadingScene is built. It is a plain pointer and does not turn null when that
    // scene goes, so read it only while LoadingScene is active.
    LoadingScreenController* controller = nullptr;
};

TEST_F(LoadingSceneTest, ArtViability) {
    // The pre-save is static and could carry over from earlier use; the location case below needs
    // it empty.
    LoadingScreenController::preSave().reset();
    struct Case {
        const char* name;
        Screen entry;
        bool viable;
    };
    // Pairs are day, then month: this is 1 to 2 March, which contains the fixture's date, while
    // the next range is 1 April to 1 May.
    const GameManager::DateRange march{{1, 3}, {2, 3}};
    const GameManager::DateRange april{{1, 4}, {1, 5}};
    // Each entry after the plain one sets one kind of condition. The two lists with a failing
    // range first and a matching one second show that one match is enough.
    const Case cases[] = {
        {"plain", {.texName = "a"}, true},
        {"date held", {.texName = "a", .dateRanges = {april, march}}, true},
        {"date missed", {.texName = "a", .dateRanges = {april}}, false},
        {"hour held", {.texName = "a", .timings = {{0, 7}, {12, 13}}}, true},
        {"hour missed", {.texName = "a", .timings = {{19, 24}}}, false},
        {"location without a parsed save", {.texName = "a", .locations = {GameManager::Location::MushroomVillage}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadingScreenController::Viable(c.entry), c.viable);
    }

    GameManager::Save saved;
    saved.location = GameManager::Location::City;
    // With a save present the location test can be answered: City matches the saved place and
    // MushroomVillage does not.
    LoadingScreenController::preSave() = saved;
    EXPECT_TRUE(LoadingScreenController::Viable({.locations = {GameManager::Location::City}}));
    EXPECT_FALSE(LoadingScreenController::Viable({.locations = {GameManager::Location::MushroomVillage}}));
}

TEST_F(LoadingSceneTest, RarityDrawsOnceAndIsSpentWhenALaterTestFails) {
    engine::Random::InitState(7);
    // Comparing generator states before and after a call shows whether it drew a number, which the
    // returned value alone cannot show.
    const engine::RandomState before = engine::Random::State();
    EXPECT_TRUE(LoadingScreenController::Viable({.rarity = 100}));
    EXPECT_EQ(engine::Random::State(), before) << "rarity 100 makes no draw";

    // A date that fails still costs the draw made before it.
    engine::Random::InitState(7);
    // The result is ignored because only the generator's state matters. The April range fails on
    // the fixture's date.
    LoadingScreenController::Viable({.dateRanges = {{{1, 4}, {1, 5}}}, .rarity = 30});
    const engine::RandomState afterFail = engine::Random::State();
    engine::Random::InitState(7);
    // The reference is one draw from the same seed. Equal states mean that Viable made exactly
    // this draw although the date ruled the entry out.
    engine::Random::Range(0, 100);
    EXPECT_EQ(afterFail, engine::Random::State());

    // Rarity 30 passes exactly when the draw is below 30.
    int viable = 0;
    int expected = 0;
    for (int seed = 0; seed < 400; ++seed) {
        engine::Random::InitState(seed);
        const int draw = engine::Random::Range(0, 100);
        expected += draw < 30 ? 1 : 0;
        // Seeding again gives Viable the same number that was just drawn by hand, so both counters
        // judge the same draw.
        engine::Random::InitState(seed);
        viable += LoadingScreenController::Viable({.rarity = 30}) ? 1 : 0;
    }
    EXPECT_EQ(viable, expected);
    // About 120 of 400 seeds should pass at 30 percent. The wide bounds catch a generator that
    // hardly varies, which the equality above would not notice.
    EXPECT_GT(viable, 80);
    EXPECT_LT(viable, 160);
}

TEST_F(LoadingSceneTest, NoViableArtStillGivesAPicture) {
    engine::SceneManager::LoadScene("LoadingScene");
    Frames(1);
    // Neither entry can pass: no draw is below a rarity of 0, and noon lies outside 19 to 24.
    // ChooseArt then falls back to the first entry, "x", and has to cope without a background
    // object.
    controller->loadingScreens = {Screen{.texName = "x", .rarity = 0}, Screen{.texName = "y", .timings = {{19, 24}}}};
    controller->ChooseArt();
    EXPECT_EQ(controller->chosenArt(), controller->loadingScreens.front().texName);
    EXPECT_EQ(controller->background.Get(), nullptr);
}

TEST_F(LoadingSceneTest, FirstRunLanguageFromTheDeviceThenTheStoredOne) {
    engine::Device::SetSystemLanguage("ChineseTraditional");
    engine::SceneManager::LoadScene("LoadingScene");
    Frames(1);
    EXPECT_EQ(engine::Prefs::GetInt("lang", -1), 6);
    EXPECT_EQ(LocalisationHelper::language, LocalisationHelper::Language::CNTaiwan);

    engine::Device::SetSystemLanguage("Korean");
    // Overwritten by hand so that CNTaiwan below can only come from the stored preference, not
    // from a value left over from the first load. The device's Korean must be ignored.
    LocalisationHelper::language = LocalisationHelper::Language::EN;
    engine::SceneManager::LoadScene("LoadingScene");
    Frames(1);
    EXPECT_EQ(engine::Prefs::GetInt("lang", -1), 6);
    EXPECT_EQ(LocalisationHelper::language, LocalisationHelper::Language::CNTaiwan);
}

TEST_F(LoadingSceneTest, ABrokenSavePreferenceStillGetsArtAndALanguage) {
    // Text that does not parse must leave the pre-save empty without stopping the rest of the
    // start: art is still chosen, and French is stored as language 2.
    engine::Prefs::SetString("save", "{broken");
    engine::Device::SetSystemLanguage("French");
    engine::SceneManager::LoadScene("LoadingScene");
    Frames(1);
    EXPECT_FALSE(LoadingScreenController::preSave().has_value());
    EXPECT_EQ(controller->chosenArt(), "Meadow.png");
    EXPECT_EQ(engine::Prefs::GetInt("lang", -1), 2);
}

// The launch flow by the save's state and the device's memory, through the cinematic's way out.
TEST_F(LoadingSceneTest, LaunchFlow) {
    struct Case {
        const char* name;
        const char* save; ///< the "save" preference; null: none
        int memory;
        bool intro;
        std::vector<std::string> scenes; ///< the scenes activated after LoadingScene, in order
    };
    GameManager::Save record;
    // Kept in a named string because the last case holds a pointer into it; a temporary would be
    // gone before the loop reads it.
    const std::string json = engine::json::ToJsonText(record);
    const Case cases[] = {
        {"no save, small", nullptr, 2000, true, {"OpeningCinematic", "LoadingScene", "NibuTrails"}},
        {"no save, large", nullptr, 2001, true, {"OpeningCinematic", "NibuTrails"}},
        {"newSave, small", "newSave", 2000, true, {"OpeningCinematic", "LoadingScene", "NibuTrails"}},
        {"newSave, large", "newSave", 2001, true, {"OpeningCinematic", "NibuTrails"}},
        {"a save", json.c_str(), 2000, false, {"NibuTrails"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        // The reset comes first, then the scene source is installed again. Preferences are cleared
        // before the case sets its own, so `cinematicDone` from one case cannot steer the next.
        SetUp();
        engine::Prefs::DeleteAll();
        if (c.save) engine::Prefs::SetString("save", c.save);
        engine::Device::SetSystemMemorySizeMB(c.memory);
        engine::SceneManager::LoadScene("LoadingScene");
        // Two thirds of a second, past the half-second wait, so the intro page has been shown or
        // passed over by now.
        Frames(40);
        EXPECT_EQ(controller->intro->active, c.intro);
        bool first = true;
        // The active scene decides how to move on. For "no save, small" the path is tap, leave the
        // cinematic, tap again, which ends in NibuTrails after a second pass through LoadingScene.
        for (const std::string& next : c.scenes) {
            if (Active() == "LoadingScene") {
                if (!first) {
                    EXPECT_FALSE(controller->intro->active) << "the intro runs once";
                }
                for (int i = 0; i < 200 && !controller->LoadReady(); ++i)
                    Frames(1);
                Tap();
            } else if (Active() == "OpeningCinematic") {
                Manager* m = engine::Object::FindObjectOfType<Manager>();
                ASSERT_NE(m, nullptr);
                // Step 2 starts the preload when memory is above 2000 MB, so it has to come before
                // LoadNextScene, as it would in play.
                m->SetAnalytics(2);
                Frames(10);
                m->LoadNextScene();
            }
            ASSERT_TRUE(RunUntil(next)) << "expected " << next << ", at " << Active();
            first = false;
        }
        if (c.intro) {
            // With 2000 MB or less the flow returns to LoadingScene, and the stored flag is 1.
            // With more memory the cinematic leads straight to NibuTrails and the flag stays 0.
            EXPECT_EQ(engine::Prefs::GetInt("cinematicDone"), c.memory <= 2000 ? 1 : 0);
        }
    }
}

TEST_F(LoadingSceneTest, ATapBeforeNinetyPercentDoesNothingAndActivationWaitsForTheFade) {
    // A default save that parses skips the intro, so this load leads straight to NibuTrails.
    engine::Prefs::SetString("save", engine::json::ToJsonText(GameManager::Save{}));
    engine::SceneManager::LoadScene("LoadingScene");
    Frames(32); // past the 0.5 s wait: the load starts
    ASSERT_TRUE(controller->load);
    // Guards the premise: if the load were already at 90 percent, the tap below would not be an
    // early one.
    ASSERT_LT(controller->async->progress(), 0.9f);
    Tap();
    EXPECT_FALSE(controller->blackout) << "a tap while loading";
    for (int i = 0; i < 20 && !controller->LoadReady(); ++i)
        Frames(1);
    ASSERT_TRUE(controller->LoadReady());
    // One more frame after the load is ready lets the controller change the text to the prompt.
    Frames(1);
    EXPECT_EQ(controller->loadingText->text, "Tap");
    Tap();
    ASSERT_TRUE(controller->blackout);
    // The fade runs at 3 per second; the scene may activate only once the alpha reaches 0.95.
    std::shared_ptr<engine::AsyncOperation> load = controller->async;
    float lastAlpha = 0.f;
    // Alpha and permission are read together between ticks. At 0.05 per frame the limit takes
    // about 19 frames; the loop stops at the first frame that permits activation.
    while (Active() == "LoadingScene" && controller) {
        lastAlpha = controller->blackoutSprite->color.a;
        if (!load->allowSceneActivation) {
            EXPECT_LT(lastAlpha, 0.95f);
        } else {
            EXPECT_GE(lastAlpha, 0.95f);
            break;
        }
        Frames(1);
    }
    EXPECT_TRUE(RunUntil("NibuTrails", 5));
}

TEST_F(LoadingSceneTest, LoadingPopupLikeCountdownOfTheIntroStartsTheLoadAfterASecond) {
    engine::SceneManager::LoadScene("LoadingScene");
    // About 0.52 s: the page is up. After 55 more frames it has been shown for about 0.93 s, and
    // after another 10 for about 1.1 s, so the checks sit on both sides of its one-second
    // countdown.
    Frames(31);
    ASSERT_TRUE(controller->intro->active);
    EXPECT_FALSE(controller->load);
    Frames(55);
    EXPECT_FALSE(controller->load) << "the page's second is not up";
    Frames(10);
    EXPECT_TRUE(controller->load);
    EXPECT_TRUE(controller->intro->loaded);
    EXPECT_TRUE(LoadingScreenController::cinematicDone);
}

class CinematicTest : public gametest::GameFixture {
  protected:
    // Seven in the evening, so the manager picks its night look.
    CinematicTest() : GameFixture({.clock = gametest::LocalTime(2026, 3, 1, 19)}) {}

    Manager* BuildManager() {
        engine::ConstructionScope scope;
        GameObject& go = GameObject::Create("Manager");
        Manager* m = go.AddComponent<Manager>();
        m->scene = go.AddComponent<engine::Animator>();
        // The skip is signalled through this trigger, so the animator has to declare it under the
        // name the test queries.
        m->scene->parameters = {{.name = "Skip", .type = engine::Animator::ParameterType::Trigger}};
        // Day comes first and night second; the night test expects the second path.
        m->skySprites = {{"Sky/Day"}, {"Sky/Night"}};
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        GameObject& subtitle = GameObject::Create("Subtitle", &canvas);
        subtitle.AddComponent<engine::RectTransform>();
        m->subtitle = subtitle.AddComponent<engine::Text>();
        GameObject& button = GameObject::Create("Skip", &canvas);
        button.AddComponent<engine::RectTransform>();
        skip = button.AddComponent<SkipButton>();
        skip->manager = m;
        GameObject& sky = GameObject::Create("SkyBack");
        m->sky = {sky.AddComponent<engine::SpriteRenderer>()};
        return m;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Tick(kFrame);
    }
    SkipButton* skip = nullptr;
};

TEST_F(CinematicTest, StartDressesForNightLogsTheTutorialStartAndJapaneseHidesTheSubtitle) {
    // Set before the first frame because the subtitle is hidden when the manager starts.
    LocalisationHelper::language = LocalisationHelper::Language::JPN;
    engine::LogCapture log;
    Manager* m = BuildManager();
    Frames(1);
    EXPECT_TRUE(m->night()) << "19:00 is night";
    EXPECT_EQ(m->sky.front()->sprite.path, "Sky/Night");
    EXPECT_FALSE(m->subtitle->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "TUTORIAL START"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "stepTutorial 1"));
    EXPECT_EQ(engine::Prefs::GetInt("stepTutorial"), 1);
    ASSERT_FALSE(analytics::Recent().empty());
    m->SetAnalytics(3);
    // The stored step is one less than the argument: 3 stores 2 and 4 stores 3, while the log line
    // carries the argument itself.
    EXPECT_EQ(engine::Prefs::GetInt("stepTutorial"), 2);
    m->SetAnalytics(4);
    EXPECT_EQ(engine::Prefs::GetInt("stepTutorial"), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "TUTORIAL_4"));
    EXPECT_EQ(analytics::Recent().back().name, "tutorial_step");
}

TEST_F(CinematicTest, PreloadOnlyAboveTwoThousandMegabytes) {
    // The two values sit on either side of the limit: 2000 does not preload and 2001 does.
    for (int memory : {2000, 2001}) {
        SCOPED_TRACE(memory);
        engine::Device::SetSystemMemorySizeMB(memory);
        Manager m;
        m.SetAnalytics(2);
        EXPECT_EQ(m.async != nullptr, memory > 2000);
    }
}

TEST_F(CinematicTest, SkipHeldNineTenthsRunsBackDownAndElevenTenthsSkipsOnce) {
    Manager* m = BuildManager();
    Frames(1);
    skip->OnPointerDown({});
    Frames(54); // 0.9 s
    skip->OnPointerUp({});
    const float held = skip->buttonTimer;
    EXPECT_NEAR(held, 0.9f, 0.02f);
    EXPECT_FALSE(m->scene->IsTriggerSet("Skip"));
    // Released, the timer loses 0.25 x 2 = 0.5 and falls from about 0.9 to 0.4. The 30 frames
    // after that could take off a full 1.0, so the exact zero shows that it stops there.
    Frames(15); // 0.25 s at twice the speed
    EXPECT_NEAR(skip->buttonTimer, held - 0.5f, 0.02f);
    Frames(30);
    EXPECT_EQ(skip->buttonTimer, 0.f);
    EXPECT_FALSE(engine::Prefs::HasKey("_CinematicSkipped"));

    // Turned on first so that finding it off at the end is the work of the skip.
    m->showSubs = true;
    skip->OnPointerDown({});
    // At most 66 frames, or 1.1 s, of holding. The loop ends sooner if the skip releases the
    // button itself, since no OnPointerUp is sent here.
    for (int i = 0; i < 66 && skip->buttonPressed; ++i)
        Frames(1);
    EXPECT_FALSE(skip->buttonPressed) << "the skip releases the button";
    EXPECT_EQ(skip->buttonTimer, 0.f);
    EXPECT_EQ(engine::Prefs::GetInt("_CinematicSkipped"), 1);
    EXPECT_FALSE(m->showSubs);
}

TEST_F(CinematicTest, AnUnknownSoundNameIsAnError) {
    CutSceneAudioManager audio;
    audio.sounds = {{.name = "Bell"}};
    EXPECT_NO_THROW(audio.Find("Bell"));
    try {
        audio.Find("Gong");
        // Reached only when Find returns normally; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "no throw";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "no such audio: Gong");
    }
}

} // namespace
