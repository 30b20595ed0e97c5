/*
 * Exercises the HUD's page handling, back key, menu and coin counter, fades, notification dot,
 * button clicks and loading popup without a real scene. Tests start from the same code-built HUD,
 * change a little, run engine frames and read back the state of the game objects. Time moves only
 * through Engine::Tick, while the HUD's own step, UIUpdate, is called by hand after it. The first
 * tick matters: it closes global pages and hides the back button, so tests mostly open pages after
 * it. Table tests call Engine::Reset and build a fresh HUD for each case, so no case inherits
 * pages or counters from the one before.
 */
#include "ui/UIController.h"

#include "core/GameManager.h"
#include "economy/CashShopUIPage.h"
#include "economy/GachaponManager.h"
#include "economy/GachaponRoll.h"
#include "platform/AnimationCurve.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/UI.h"
#include "story/DialogueManager.h"
#include "story/DiaryPage.h"
#include "support/GameFixture.h"
#include "support/RecordingDoubles.h"
#include "ui/Blackout.h"
#include "ui/CameraManager.h"
#include "ui/DailyPopUp.h"
#include "ui/ExitPopup.h"
#include "ui/Pages.h"
#include "ui/ShopPopup.h"
#include "world/SceneData.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::GameObject;

/// A HUD built in code: canvas, controller (a recording double), fade overlay, back button, the
/// menu with three buttons, and global pages in back-key order: cash shop, info, exit popup.
struct Hud {
    // These pointers own nothing. The objects are created through the engine, and a test that
    // calls Engine::Reset builds a new Hud afterwards instead of going on with the old one.
    doubles::RecordingUIController* ui = nullptr;
    ShopPopup* itemPopup = nullptr;
    CashShopUIPage* cashShop = nullptr;
    GameOverUI* info = nullptr; ///< a plain global page (the info popup fades, so it hides later)
    ExitPopup* exit = nullptr;
    engine::Button* back = nullptr;
    engine::RectTransform* panel = nullptr;
    GameObject* redEnvelopes = nullptr;
    engine::VerticalLayoutGroup* menu = nullptr;
    engine::CanvasScaler* scaler = nullptr;
};

// Makes a child object of the given parent with a RectTransform and the page component on it, and
// returns the component. The parent decides where a page belongs: the canvas for global pages, a
// location object for scene pages.
template <class T> T* MakePage(const std::string& name, GameObject& parent) {
    GameObject& go = GameObject::Create(name, &parent);
    go.AddComponent<engine::RectTransform>();
    return go.AddComponent<T>();
}

// The helpers are static and the class adds no fields, so a test's state sits in its own Hud and
// in the engine.
class UIControllerTest : public gametest::GameFixture {
  protected:
    // Builds the whole HUD inside one ConstructionScope, which lasts until the function returns.
    // The controller's fields are therefore filled in before its wake-up code runs, and that code
    // has run by the time the caller has the Hud: the aspect test reads its result without a
    // single tick.
    static Hud Build(const std::function<void(Hud&)>& beforeAwake = {}) {
        Hud h;
        engine::ConstructionScope scope;
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        auto* uiCanvas = canvas.AddComponent<engine::Canvas>();
        h.scaler = canvas.AddComponent<engine::CanvasScaler>();
        // The aspect test expects exactly 0 or 1, so a scaler the controller never touched would
        // still read 0.5 and fail there.
        h.scaler->matchWidthOrHeight = 0.5f;
        GameObject::Create("Blackout", &canvas).AddComponent<Blackout>();

        GameObject& ui = GameObject::Create("UIController");
        h.ui = ui.AddComponent<doubles::RecordingUIController>();
        h.ui->uiCanvas = uiCanvas;
        h.itemPopup = MakePage<ShopPopup>("ShopPopup", canvas);
        h.cashShop = MakePage<CashShopUIPage>("CashShopUIPage", canvas);
        h.info = MakePage<GameOverUI>("GameOverUI", canvas);
        h.exit = MakePage<ExitPopup>("ExitPopup", canvas);
        h.ui->itemPopup = h.itemPopup;
        h.ui->cashShopManager = h.cashShop;
        h.ui->gameOverUI = h.info;
        h.ui->exitPopup = h.exit;
        // The item popup is not in this list. It is reached through its own field, which is why
        // the back key can treat it apart from the pages.
        h.ui->pages = {h.cashShop, h.info, h.exit};

        GameObject& back = GameObject::Create("BackButton", &canvas);
        back.AddComponent<engine::RectTransform>();
        h.back = back.AddComponent<engine::Button>();
        h.ui->backButton = h.back;

        GameObject& panel = GameObject::Create("Menu", &canvas);
        h.panel = panel.AddComponent<engine::RectTransform>();
        // The width must survive the menu animation, and the menu test checks that it is still
        // 200. The height of 50 matches none of the heights expected there, so a pass means it was
        // written.
        h.panel->sizeDelta = {200.f, 50.f};
        h.ui->menuBacking = panel.AddComponent<engine::Image>();
        h.redEnvelopes = &GameObject::Create("BtnRedEnvelopes", &panel);
        GameObject& column = GameObject::Create("Buttons", &panel);
        column.AddComponent<engine::RectTransform>();
        h.menu = column.AddComponent<engine::VerticalLayoutGroup>();
        h.ui->menuGroup = h.menu;
        for (const char* name : {"Diary", "Items", "Gacha", "Options"})
            GameObject::Create(name, &column).AddComponent<engine::RectTransform>();
        column.transform().Find("Options")->gameObject().SetActive(false); // three active buttons
        // With a straight line from 0 to 1 the curve's value equals the progress, and the two
        // constant curves below add no bounce. The menu test can then expect exact sizes at both
        // ends.
        h.ui->bounceCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
        h.ui->xBounceCurve = engine::AnimationCurve::Constant(1.f);
        h.ui->yBounceCurve = engine::AnimationCurve::Constant(1.f);
        // An empty std::function tests false, and calling one would throw. The hook runs while the
        // scope is still open, so fields it sets are in place before the wake-up code reads them.
        if (beforeAwake) beforeAwake(h);
        return h;
    }

    /// One frame in which the back key went down, then the HUD step (the game manager's place).
    static void PressBack(Hud& h) {
        // The key is queued first, because the tick turns it into that frame's input. UIUpdate has
        // to follow before another tick, or the press would belong to a past frame.
        engine::Input::QueueKeyDown(engine::Key::Back);
        engine::Engine::Tick(1.f / 60.f);
        h.ui->UIUpdate();
        Settle();
    }
    /// Runs frames until the fade overlay is back at white (a timed fade takes a few).
    static void Settle() {
        // The limit of 240 frames, 4 seconds of game time, keeps a stuck fade from hanging the
        // run; the caller's own checks then fail. With no overlay, or one already white, the loop
        // ends at once.
        for (int i = 0; i < 240 && Blackout::instance && Blackout::instance->fadeStatus != Blackout::FadeStatus::White; ++i)
            engine::Engine::Tick(1.f / 60.f);
    }
    // No tick comes between the updates, so they all work with the frame time of the last Tick. A
    // test picks its step size by ticking once with that length beforehand.
    static void Steps(Hud& h, int n) {
        for (int i = 0; i < n; ++i)
            h.ui->UIUpdate();
    }
};

TEST_F(UIControllerTest, StartClosesEveryPageAndTheBackButton) {
    // The page is opened before the controller wakes and is still visible after Build, so it is
    // the first tick that closes it.
    Hud h = Build([](Hud& h) { h.info->Open(); });
    EXPECT_TRUE(h.info->IsVisible());
    engine::Engine::Tick(1.f / 60.f);
    EXPECT_FALSE(h.info->IsVisible());
    EXPECT_FALSE(h.info->gameObject().activeSelf());
    EXPECT_FALSE(h.back->gameObject().activeSelf());
}

// Checks the order in which the back key looks for something to close. One press deals with one
// layer: the item popup comes before the page under it, and the exit popup appears only when
// nothing could be closed.
TEST_F(UIControllerTest, BackKeyClosesWhatTheTableSays) {
    struct Case {
        const char* name;
        std::function<void(Hud&)> arrange;
        bool itemPopup, cashShop, info, exit; ///< visible afterwards
        int pageCloses;                       ///< TurnOffPages calls the key made
        bool backButtonShown;
    } cases[] = {
        {"item popup over a page: only the popup",
         [](Hud& h) {
             // Both are open, and the press must stop at the popup: the page stays visible and
             // TurnOffPages is not called.
             h.info->Open();
             h.itemPopup->Open();
         },
         false, false, true, false, 0, true},
        {"cash shop: its own close, no fade", [](Hud& h) { h.cashShop->Open(); }, false, false, false, false, 0, false},
        {"another page: everything closes behind a fade", [](Hud& h) { h.info->Open(); }, false, false, false, false, 2, false},
        {"back button not interactable: no page closes, the exit popup opens",
         [](Hud& h) {
             // A locked back button also blocks the key for global pages. The page stays open and
             // the exit popup comes up with it.
             h.info->Open();
             h.back->interactable = false;
         },
         false, false, true, true, 0, true},
        {"nothing open: the exit popup", [](Hud&) {}, false, false, false, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        Hud h = Build();
        engine::Engine::Tick(1.f / 60.f);
        // The first tick has hidden the button, so it is switched on by hand. The last column then
        // tells whether the key press hid it; in the last case it stays on although no page was
        // open.
        h.back->gameObject().SetActive(true);
        c.arrange(h);
        // Taken after the first tick and the arranging, so calls made during start-up do not count
        // towards the key's.
        const int before = h.ui->turnOffPagesCalls;
        PressBack(h);
        EXPECT_EQ(h.itemPopup->IsVisible(), c.itemPopup);
        EXPECT_EQ(h.cashShop->IsVisible(), c.cashShop);
        EXPECT_EQ(h.info->IsVisible(), c.info);
        EXPECT_EQ(h.exit->IsVisible(), c.exit);
        EXPECT_EQ(h.ui->turnOffPagesCalls - before, c.pageCloses);
        EXPECT_EQ(h.back->gameObject().activeSelf(), c.backButtonShown);
    }
}

TEST_F(UIControllerTest, BackKeyClosesScenePagesEvenWithTheBackButtonLocked) {
    Hud h = Build();
    GameObject& location = GameObject::Create("Location");
    auto* registry = location.AddComponent<SceneData>();
    UIPage* scenePage = MakePage<UIPage>("Noticeboard", location);
    registry->extraPages = {scenePage};
    // The controller finds scene pages through this static pointer, not through its own page list.
    SceneData::currentScene = registry;
    engine::Engine::Tick(1.f / 60.f);
    h.info->Open();
    scenePage->Open();
    // The lock holds back the global page only. The scene page still closes, and that uses up the
    // key press, so the exit popup stays away.
    h.back->interactable = false;
    PressBack(h);
    EXPECT_FALSE(scenePage->IsVisible());
    EXPECT_TRUE(h.info->IsVisible());
    EXPECT_FALSE(h.exit->IsVisible()) << "a scene page closed, so no exit popup";
}

TEST_F(UIControllerTest, MenuHeightsOpenClosedAndLocked) {
    Hud h = Build();
    // Sets the frame time to 0.1 s for the updates that follow, so a handful of steps covers the
    // whole animation.
    engine::Engine::Tick(0.1f);
    h.ui->menuOpened = true;
    Steps(h, 6); // progress runs past 1 by a step; the curve clamps
    EXPECT_FLOAT_EQ(h.panel->sizeDelta.y, 708.f);
    EXPECT_FLOAT_EQ(h.menu->spacing, 16.f);
    EXPECT_EQ(h.menu->padding.top, 180);
    EXPECT_FLOAT_EQ(h.panel->sizeDelta.x, 200.f);
    EXPECT_TRUE(h.redEnvelopes->activeSelf());
    EXPECT_TRUE(h.ui->coinsOpened) << "the open menu brings the counter out";

    h.ui->menuOpened = false;
    // One step more than the opening took, because the progress starts from beyond 1. It must then
    // stop at exactly 0 and not run below.
    Steps(h, 7);
    EXPECT_FLOAT_EQ(h.ui->menuProgress, 0.f);
    EXPECT_FLOAT_EQ(h.panel->sizeDelta.y, 160.f);
    // A spacing of -160 moves each button back over the one before it, so the closed column folds
    // together.
    EXPECT_FLOAT_EQ(h.menu->spacing, -160.f);

    h.ui->menuLocked = true;
    // One step is enough: a locked menu goes straight to height 0 without animating, and the red
    // envelope button goes with it.
    Steps(h, 1);
    EXPECT_FLOAT_EQ(h.panel->sizeDelta.y, 0.f);
    EXPECT_FALSE(h.redEnvelopes->activeSelf());
    EXPECT_EQ(h.menu->padding.top, 0);
    // OpenMenu both lifts the lock and sets the open flag, so a caller need not unlock first.
    h.ui->OpenMenu();
    EXPECT_FALSE(h.ui->menuLocked);
    EXPECT_TRUE(h.ui->menuOpened);
}

TEST_F(UIControllerTest, APressBringsTheCounterOutUnlessLocked) {
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        engine::Engine::Reset();
        Hud h = Build();
        GameObject& counter = GameObject::Create("Counter", &h.ui->uiCanvas->gameObject());
        h.ui->coinsTransform = counter.AddComponent<engine::RectTransform>();
        h.ui->coinsLocked = locked;
        engine::Engine::Tick(1.f / 60.f);
        engine::Input::QueueMouseButton(0, true, {10.f, 10.f});
        engine::Engine::Tick(0.1f);
        // This update and the 30 after it run 3.1 s of animation at 0.1 s each, without a new
        // frame in between.
        h.ui->UIUpdate();
        Steps(h, 30);
        // The flag is set in both cases. The lock acts on the movement, keeping the progress at 0
        // and the counter at y 142 instead of -15.
        EXPECT_TRUE(h.ui->coinsOpened);
        if (locked) {
            EXPECT_FLOAT_EQ(h.ui->coinsProgress, 0.f);
            EXPECT_FLOAT_EQ(h.ui->coinsTransform->anchoredPosition.y, 142.f);
        } else {
            EXPECT_GE(h.ui->coinsProgress, 2.f);
            EXPECT_FLOAT_EQ(h.ui->coinsTransform->anchoredPosition.y, -15.f);
        }
    }
}

// Starts from a HUD where nothing is active and changes one thing per case, so a wrong result
// points to a single condition in UIActive.
TEST_F(UIControllerTest, UIActiveOneConditionAtATime) {
    struct Case {
        const char* name;
        std::function<void(Hud&)> arrange;
        bool active;
    } cases[] = {
        {"nothing", [](Hud&) {}, false},
        {"a global page", [](Hud& h) { h.info->Open(); }, true},
        {"a scene page",
         [](Hud&) {
             auto* registry = GameObject::Create("Location").AddComponent<SceneData>();
             UIPage* page = MakePage<UIPage>("Board", registry->gameObject());
             registry->extraPages = {page};
             SceneData::currentScene = registry;
             page->Open();
         },
         true},
        {"the daily prize popup",
         [](Hud&) {
             GameObject& popup = GameObject::Create("DailyPopUp");
             auto* gm = GameObject::Create("GameManager").AddComponent<GameManager>();
             gm->_dailyPopUpAnim = popup.AddComponent<DailyPopUp>();
         },
         true},
        {"the dialogue page",
         [](Hud& h) {
             auto* talk = GameObject::Create("DialogueManager").AddComponent<DialogueManager>();
             talk->_dialoguePage = &GameObject::Create("DialoguePage");
             h.ui->dialogueManager = talk;
         },
         true},
        {"the gacha roll shown",
         [](Hud& h) {
             auto* gacha = MakePage<GachaponManager>("Gacha", h.ui->uiCanvas->gameObject());
             auto& roll = GameObject::Create("Roll");
             gacha->roll = roll.AddComponent<GachaponRoll>();
             gacha->roll->group = roll.AddComponent<engine::CanvasGroup>();
             // The roll counts as shown by its alpha and not by being present. This case and the
             // next fix the limit: 0.2 counts, exactly 0.1 does not.
             gacha->roll->group->alpha = 0.2f;
             h.ui->gachaManager = gacha;
         },
         true},
        {"the gacha roll at alpha 0.1",
         [](Hud& h) {
             auto* gacha = MakePage<GachaponManager>("Gacha", h.ui->uiCanvas->gameObject());
             auto& roll = GameObject::Create("Roll");
             gacha->roll = roll.AddComponent<GachaponRoll>();
             gacha->roll->group = roll.AddComponent<engine::CanvasGroup>();
             gacha->roll->group->alpha = 0.1f;
             h.ui->gachaManager = gacha;
         },
         false},
        {"the item popup", [](Hud& h) { h.itemPopup->Open(); }, true},
        {"the new-fish banner", [](Hud& h) { h.ui->NewFishCaught = &GameObject::Create("NewFishCaught"); }, true},
        {"the diary pop-up interactable",
         [](Hud& h) {
             auto* diary = MakePage<DiaryPage>("Diary", h.ui->uiCanvas->gameObject());
             diary->DiaryPopUp = GameObject::Create("DiaryPopUp").AddComponent<engine::CanvasGroup>();
             h.ui->diaryManager = diary;
         },
         true},
        {"the diary pop-up not interactable",
         [](Hud& h) {
             auto* diary = MakePage<DiaryPage>("Diary", h.ui->uiCanvas->gameObject());
             diary->DiaryPopUp = GameObject::Create("DiaryPopUp").AddComponent<engine::CanvasGroup>();
             // The only difference from the case before, so the diary pop-up is judged by its
             // interactable flag and not by its presence.
             diary->DiaryPopUp->interactable = false;
             h.ui->diaryManager = diary;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        Hud h = Build();
        engine::Engine::Tick(1.f / 60.f);
        // Arranged after the first tick, which would close a global page opened earlier.
        c.arrange(h);
        EXPECT_EQ(h.ui->UIActive(), c.active);
    }
}

TEST_F(UIControllerTest, CanvasMatchesWidthBelowAnAspectOf055) {
    const struct {
        int width, height;
        float match;
    } cases[] = {{500, 1000, 0.f}, {550, 1000, 1.f}, {600, 1000, 1.f}, {1080, 1920, 1.f}, {900, 2000, 0.f}};
    // The aspect is width over height: 550 by 1000 gives exactly 0.55 and already matches height,
    // 1080 by 1920 gives 0.5625 and does too, while 900 by 2000 gives 0.45 and matches width.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Engine::Reset();
        // The size has to be set before Build, because the choice is made while the HUD wakes and
        // no tick follows.
        engine::Device::SetScreenSize(c.width, c.height);
        Hud h = Build();
        EXPECT_EQ(h.scaler->matchWidthOrHeight, c.match);
    }
}

TEST_F(UIControllerTest, ResumeClosesOnlyPagesMarkedToClose) {
    Hud h = Build();
    engine::Engine::Tick(1.f / 60.f);
    h.info->forceCloseOnFocus = false;
    h.info->Open();
    h.cashShop->Open();
    h.itemPopup->Open();
    // With the second argument true, a page whose forceCloseOnFocus is false is spared. With
    // false, as below, that flag is ignored. The results are read with no frame in between, so the
    // pages close within the call.
    h.ui->TurnOffPages(true, true);
    EXPECT_TRUE(h.info->IsVisible());
    EXPECT_FALSE(h.cashShop->IsVisible());
    EXPECT_FALSE(h.itemPopup->IsVisible());
    h.ui->TurnOffPages(true, false);
    EXPECT_FALSE(h.info->IsVisible());
}

TEST_F(UIControllerTest, TurnOffPagesWithAFadeAdvancesTheTutorialFunnelAtTheCall) {
    for (const bool tracking : {false, true}) {
        SCOPED_TRACE(tracking ? "tracking" : "not tracking");
        engine::Engine::Reset();
        Hud h = Build();
        engine::Engine::Tick(1.f / 60.f);
        engine::Prefs::SetInt("dialogs", 8);
        engine::Prefs::SetString("tutorialTracking", tracking ? "true" : "false");
        engine::LogCapture log;
        // There is no Settle after this, so the values checked below must be written during the
        // call and not when the screen has gone black. With tracking off, dialogs goes from 8 to
        // 9; with tracking on, nothing is written.
        h.ui->Back();
        EXPECT_EQ(engine::Prefs::GetInt("dialogs"), tracking ? 8 : 9);
        // The fallbacks -1 and "unset" are values the code under test does not write here, so they
        // show that a key is missing.
        EXPECT_EQ(engine::Prefs::GetInt("stepTutorial", -1), tracking ? -1 : 11);
        EXPECT_EQ(engine::Prefs::GetString("InTutorialShop", "unset"), tracking ? "unset" : "false");
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "stepTutorial 11"), !tracking);
        // The next round relies on those fallbacks, so the values written in this one must be
        // gone.
        engine::Prefs::DeleteAll();
    }
}

TEST_F(UIControllerTest, OpenDelayShowsThePageAndTheBackButtonOnceBlack) {
    Hud h = Build();
    engine::Engine::Tick(1.f / 60.f);
    ASSERT_FALSE(h.back->gameObject().activeSelf());
    h.info->OpenDelay();
    // Settle returns at once on a white overlay, so this works only because OpenDelay has started
    // the fade by the time it returns.
    Settle();
    EXPECT_TRUE(h.info->IsVisible());
    EXPECT_TRUE(h.back->gameObject().activeSelf());
}

TEST_F(UIControllerTest, NotificationDotFollowsPageNewsAndTheMailButton) {
    Hud h = Build();
    GameObject& dot = GameObject::Create("Dot", &h.ui->uiCanvas->gameObject());
    h.ui->menuNotification = dot.AddComponent<engine::Image>();
    GameObject& mail = GameObject::Create("Mail", &h.ui->uiCanvas->gameObject());
    h.ui->mailBtn = mail.AddComponent<engine::Button>();
    // Hidden at first, so that page news is the only thing that can light the dot until the end of
    // the test.
    mail.SetActive(false);
    engine::Engine::Tick(1.f / 60.f);
    h.ui->NotifsActive();
    EXPECT_FALSE(dot.activeSelf());
    // Notify and Open refresh the dot themselves, with no NotifsActive call from the test.
    h.info->Notify();
    EXPECT_TRUE(dot.activeSelf());
    h.info->Open(); // opening reads the news
    EXPECT_FALSE(dot.activeSelf());
    mail.SetActive(true);
    // The mail button is the second reason for the dot. It was switched on directly, so the test
    // asks for the refresh.
    h.ui->NotifsActive();
    EXPECT_TRUE(dot.activeSelf());
}

} // namespace

namespace {

TEST_F(UIControllerTest, AClickOnAButtonUnderAPageIsRefusedNamingThePage) {
    Hud h = Build();
    h.ui->menuBacking->raycastTarget = false; // the menu panel sits over the button too
    // Gives the button a graphic that a pointer raycast can hit.
    h.back->gameObject().AddComponent<engine::Image>();
    // A full-screen page drawn after the back button.
    GameObject& cover = GameObject::Create("Cover", &h.ui->uiCanvas->gameObject());
    auto* rect = cover.AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with a zero sizeDelta make the cover exactly as large as the
    // canvas, whatever its size.
    rect->anchorMin = {0.f, 0.f};
    rect->anchorMax = {1.f, 1.f};
    rect->sizeDelta = {0.f, 0.f};
    cover.AddComponent<engine::Image>();
    cover.AddComponent<UIPage>();
    engine::Engine::Tick(1.f / 60.f);
    h.back->gameObject().SetActive(true);
    cover.SetActive(true);

    engine::ClickResult result = engine::UI::Click("Canvas/BackButton");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "'Canvas/BackButton' is covered by 'Canvas/Cover'");
    // The same click must work once the cover is gone, which proves that the refusal came from the
    // cover alone.
    cover.SetActive(false);
    result = engine::UI::Click("Canvas/BackButton");
    EXPECT_TRUE(result.ok) << result.message;
}

} // namespace

namespace {

TEST_F(UIControllerTest, LoadingPopupShowsItsStringAndClosesASecondAfterTheEnd) {
    LoadingPopup* popup = nullptr;
    engine::Text* text = nullptr;
    // Capturing by reference is fine because Build calls the hook before it returns.
    Hud h = Build([&](Hud& h) {
        popup = MakePage<LoadingPopup>("LoadingPopup", h.ui->uiCanvas->gameObject());
        GameObject& label = GameObject::Create("Text", &popup->gameObject());
        label.AddComponent<engine::RectTransform>();
        text = label.AddComponent<engine::Text>();
        popup->loadingText = text;
        h.ui->loadingPopup = popup;
        // StartLoad takes its text from entry 69, so the list needs at least 70 entries.
        h.ui->uiStrings.resize(70);
        h.ui->uiStrings[69].text.CNSimplified = "加载中……";
    });
    engine::Engine::Tick(1.f / 60.f);
    h.ui->StartLoad();
    EXPECT_TRUE(popup->IsVisible());
    EXPECT_EQ(text->text, "加载中……");
    h.ui->EditLoadText("50%");
    EXPECT_EQ(text->text, "50%");
    h.ui->EndLoad();
    // The countdown runs in the UI update, which the game manager drives; here the test does.
    auto frame = [&] {
        engine::Engine::Tick(1.f / 60.f);
        h.ui->UIUpdate();
    };
    // 50 frames are about 0.83 s, just short of the one-second delay.
    for (int i = 0; i < 50; ++i)
        frame();
    EXPECT_TRUE(popup->IsVisible()) << "still shown before the second is up";
    // Opened again within the second: the countdown goes on.
    h.ui->StartLoad();
    // These bring the total to 70 frames, about 1.17 s. Had StartLoad restarted the countdown,
    // only 0.33 s would have passed and the popup would still be visible.
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_FALSE(popup->IsVisible());
    // The timer is put back to exactly 0, not left slightly past it.
    EXPECT_EQ(popup->closeTimer, 0.f);
}

} // namespace

namespace {

TEST_F(UIControllerTest, OpenPageOpensTheNamedPageOfTheActivitysLocationScene) {
    Hud h = Build();
    SceneData* registry = nullptr;
    UIPage* board = nullptr;
    GameManager* gm = nullptr;
    CameraManager* camera = nullptr;
    {
        engine::ConstructionScope scope;
        camera = GameObject::Create("Main Camera").AddComponent<CameraManager>();
        // This entry links the activity's location to a scene name. OpenPage needs it to get from
        // the location to the loaded scene of that name.
        camera->borders.push_back({.sceneName = "Village", .subLocation = GameManager::SubLocation::MushroomVillage_Home});
        GameObject& location = GameObject::Create("Location");
        registry = location.AddComponent<SceneData>();
        board = MakePage<UIPage>("Board", location);
        registry->extraPages = {board};
        gm = GameObject::Create("GameManager").AddComponent<GameManager>();
        gm->cameraManager = camera;
        GameManager::Activity idle;
        idle._activitiesTime = -1;
        idle.location = GameManager::SubLocation::MushroomVillage_Home;
        // All 40 activities are the same, so whichever one the manager takes as current gives the
        // same location.
        gm->activities.assign(40, idle);
    }
    registry->sceneName = "Village";
    SceneData::loadedScenes.push_back(registry);
    engine::Engine::Tick(1.f / 60.f);
    // Closed first, so that its being visible later can only come from OpenPage.
    board->Close();

    gm->OpenPage("Board");
    Settle();
    EXPECT_TRUE(board->IsVisible());
    EXPECT_TRUE(h.back->gameObject().activeSelf());

    engine::LogCapture log;
    gm->OpenPage("Nowhere");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "GameManager: the scene 'Village' has no page named 'Nowhere'"));
    // Without borders the location leads to no scene, so even a page that exists cannot be found.
    // That is an error, while an unknown page name is only a warning.
    camera->borders.clear();
    gm->OpenPage("Board");
    // The capture spans both failed calls, so a count of one also shows that the unknown name
    // logged no error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GameManager 'GameManager': OpenPage 'Board' finds no location scene"))
        << (log.Entries().empty() ? "" : log.Entries().back().text);
}

} // namespace
