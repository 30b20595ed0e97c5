// The small pages and popups on a HUD built in code: the tutorial funnel rows the UI writes, the
// info popup's fades, the help popup's closing press, the settings page's controls, the rating
// reminder, the advert opt-out and the exit popup's call to the Java side.

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/AndroidBridge.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Project.h"
#include "platform/UI.h"
#include "services/publisher/Analytics.h"
#include "story/DialogueManager.h"
#include "support/GameFixture.h"
#include "support/RecordingDoubles.h"
#include "ui/ExitPopup.h"
#include "ui/HelpPage.h"
#include "ui/InfoPopup.h"
#include "ui/OptionsUIPage.h"
#include "ui/RatePopup.h"
#include "ui/SupportPopup.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

// A fixed step turns times into frame counts: one second is 60 frames.
constexpr float kFrame = 1.f / 60.f;

// Adds the RectTransform before the component, so the object's transform is already a
// RectTransform when T is added; MakeHelp relies on this for its cast.
template <class T> T* MakeUI(const std::string& name, GameObject& parent) {
    GameObject& go = GameObject::Create(name, &parent);
    go.AddComponent<engine::RectTransform>();
    return go.AddComponent<T>();
}

/// A canvas with the UI controller and an info popup with its group and labels.
struct Hud {
    // These are plain pointers into the current engine world. A test that calls Engine::Reset has
    // to build a new Hud afterwards and drop the old one.
    UIController* ui = nullptr;
    GameObject* canvas = nullptr;
    InfoPopup* info = nullptr;
    engine::CanvasGroup* infoGroup = nullptr;
};

// There is no SetUp here: each test calls Build itself, because some add more objects before the
// first frame and some reset the engine between cases.
class SmallPagesTest : public gametest::GameFixture {
  protected:
    static Hud Build() {
        Hud h;
        // The scope lasts until the function returns, so the objects are created and their fields
        // linked before it ends.
        engine::ConstructionScope scope;
        h.canvas = &GameObject::Create("Canvas");
        h.canvas->AddComponent<engine::RectTransform>();
        h.canvas->AddComponent<engine::Canvas>();
        h.ui = GameObject::Create("UIController").AddComponent<UIController>();
        h.info = MakeUI<InfoPopup>("InfoPopup", *h.canvas);
        h.infoGroup = h.info->gameObject().AddComponent<engine::CanvasGroup>();
        h.info->group = h.infoGroup;
        h.info->titleText = MakeUI<engine::Text>("Title", h.info->gameObject());
        h.info->descText = MakeUI<engine::Text>("Desc", h.info->gameObject());
        h.ui->info = h.info;
        // The info popup is the one page in the list; a help or settings page added by a test is
        // not put into it.
        h.ui->pages = {h.info};
        return h;
    }
    /// A frame, then the HUD step the game manager runs (the controller runs the after-frame step itself).
    static void Frame(Hud& h) {
        // Build creates no game manager, so UIUpdate has to be called by hand after the tick. A
        // bare Tick would leave out that part of the HUD's work.
        engine::Engine::Tick(kFrame);
        h.ui->UIUpdate();
    }
    // Clears all preferences first, so a "stepTutorial" or "InTutorialShop" written by an earlier
    // row cannot pass for a result of the current one. The tracking flag is stored as the text
    // "true" or "false", not as a number.
    static void SetFunnel(int dialogs, bool tracking) {
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt("dialogs", dialogs);
        engine::Prefs::SetString("tutorialTracking", tracking ? "true" : "false");
    }
};

TEST_F(SmallPagesTest, TheFunnelOverDialogsAndTracking) {
    // The info popup's close moves 7 to 8 (step 10); a fade close of the pages moves 8 to 9 (step 11).
    struct Row {
        // A step of -1 means that the key was not written, as it is the default passed to GetInt.
        // For {7, false} the popup's close gives 8 and step 10, while TurnOffPages from 7 leaves 7
        // and writes no step. With tracking on, neither way of closing moves the funnel.
        int dialogs;
        bool tracking;
        int afterInfo, stepAfterInfo;   ///< after the info popup's close
        int afterPages, stepAfterPages; ///< after TurnOffPages(false, false) from the same start
    } rows[] = {
        {6, false, 6, -1, 6, -1}, {7, false, 8, 10, 7, -1}, {8, false, 8, -1, 9, 11},
        {9, false, 9, -1, 9, -1}, {7, true, 7, -1, 7, -1},  {8, true, 8, -1, 8, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("dialogs " + std::to_string(row.dialogs) + (row.tracking ? ", tracking" : ""));
        engine::Engine::Reset();
        Hud h = Build();
        Frame(h);
        {
            SetFunnel(row.dialogs, row.tracking);
            engine::LogCapture log;
            h.info->ShowInfo("Title", "Text");
            h.info->Close();
            EXPECT_EQ(engine::Prefs::GetInt("dialogs"), row.afterInfo);
            EXPECT_EQ(engine::Prefs::GetInt("stepTutorial", -1), row.stepAfterInfo);
            // Compares two booleans, so the warning must be logged when step 10 is written and
            // must be absent when it is not.
            EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "stepTutorial 10"), row.stepAfterInfo == 10);
        }
        {
            // Restores the same start, since the close above may have moved the funnel. A row
            // starting at 7 would otherwise reach TurnOffPages at 8 and move on to 9.
            SetFunnel(row.dialogs, row.tracking);
            engine::LogCapture log;
            h.ui->TurnOffPages(false, false);
            EXPECT_EQ(engine::Prefs::GetInt("dialogs"), row.afterPages);
            EXPECT_EQ(engine::Prefs::GetInt("stepTutorial", -1), row.stepAfterPages);
            // Step 11 also sets "InTutorialShop" to "false"; the default "unset" tells that apart
            // from a key that was not written.
            EXPECT_EQ(engine::Prefs::GetString("InTutorialShop", "unset"), row.stepAfterPages == 11 ? "false" : "unset");
            EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "stepTutorial 11"), row.stepAfterPages == 11);
        }
    }
}

TEST_F(SmallPagesTest, InfoPopupFadesInTakesInputAfterASecondAndHidesAtTheEndOfTheFadeOut) {
    Hud h = Build();
    Frame(h);
    // The funnel must stand at 7 for the first close to have a visible effect, the move to 8.
    SetFunnel(7, false);
    h.info->ShowInfo("New item!", "Find it in your bag.");
    EXPECT_EQ(h.info->titleText->text, "New item!");
    EXPECT_EQ(h.info->descText->text, "Find it in your bag.");
    EXPECT_TRUE(h.info->IsVisible());
    EXPECT_FLOAT_EQ(h.infoGroup->alpha, 0.f);
    // Raycasts are blocked from the first moment, while the popup is still transparent and takes
    // no input itself.
    EXPECT_TRUE(h.infoGroup->blocksRaycasts);

    // Alpha passes 0.9 after about 0.58 s, but input waits for the timer to pass one second.
    float seconds = 0.f;
    // The limit of 3 seconds makes a popup that stays locked fail the check after the loop instead
    // of hanging the test.
    while (!h.infoGroup->interactable && seconds < 3.f) {
        Frame(h);
        seconds += kFrame;
        if (h.infoGroup->interactable) {
            EXPECT_GT(h.infoGroup->alpha, 0.9f);
            EXPECT_GT(h.info->visibleTimer, 1.f);
        }
    }
    EXPECT_TRUE(h.infoGroup->interactable);
    // Time advances in whole frames, so the moment can be off by a frame or so; two frames are
    // allowed.
    EXPECT_NEAR(seconds, 1.f, 2 * kFrame);

    h.info->Close();
    EXPECT_EQ(engine::Prefs::GetInt("dialogs"), 8) << "the first close moves the funnel";
    EXPECT_TRUE(h.info->IsVisible()) << "the fade-out hides it, not the close";
    // One frame lets the fade-out begin, so the alpha kept here is that of a popup already
    // closing.
    Frame(h);
    const float alphaAfterOneFrame = h.infoGroup->alpha;

    // A second close while fading out changes nothing, even with the funnel back at 7.
    engine::Prefs::SetInt("dialogs", 7);
    h.info->Close();
    EXPECT_EQ(engine::Prefs::GetInt("dialogs"), 7);
    EXPECT_TRUE(h.info->IsVisible());
    // An unchanged alpha shows that the second close did not restart the fade or jump to its end.
    EXPECT_FLOAT_EQ(h.infoGroup->alpha, alphaAfterOneFrame);

    int frames = 0;
    // The cap of 600 frames is ten seconds, far more than the fade needs. Raycasts are checked
    // before each frame because the last one both hides the popup and stops the blocking.
    while (h.info->IsVisible() && frames < 600) {
        EXPECT_TRUE(h.infoGroup->blocksRaycasts);
        Frame(h);
        ++frames;
    }
    EXPECT_FALSE(h.info->IsVisible());
    EXPECT_FALSE(h.info->gameObject().activeSelf());
    EXPECT_LT(h.infoGroup->alpha, 0.1f);
    EXPECT_FALSE(h.infoGroup->blocksRaycasts);
    // A lower bound of 20 frames, a third of a second, catches a popup that vanishes at once.
    EXPECT_GT(frames, 20) << "the fade takes about half a second";
}

TEST_F(SmallPagesTest, OpeningTheInfoPopupClosesAShownConversation) {
    Hud h = Build();
    GameObject& talkObject = GameObject::Create("Dialogue", h.canvas);
    auto* talk = talkObject.AddComponent<DialogueManager>();
    GameObject& talkPage = GameObject::Create("Page", &talkObject);
    // The active state of this page object is what marks the conversation as shown; the loop
    // switches it by hand instead of starting a dialogue.
    talk->_dialoguePage = &talkPage;
    h.ui->dialogueManager = talk;
    h.ui->menuTab = MakeUI<engine::Button>("MenuTab", *h.canvas);
    Frame(h);
    for (bool conversationShown : {false, true}) {
        SCOPED_TRACE(conversationShown ? "conversation shown" : "conversation hidden");
        talkPage.SetActive(conversationShown);
        // The locked tab serves as the probe: if it is usable after Open, the conversation was
        // force-closed; if it is still locked, Open left the hidden conversation alone.
        h.ui->menuTab->interactable = false; // a conversation locks the menu tab
        h.info->Open();
        // ForceClose unlocks the menu.
        EXPECT_EQ(h.ui->menuTab->interactable, conversationShown);
        h.info->Close();
    }
}

/// A help popup with its group and popup image under the canvas.
struct Help {
    // Like Hud, these point into the current world and are made anew after each reset.
    HelpPage* page = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::RectTransform* popup = nullptr;
};

Help MakeHelp(GameObject& canvas) {
    Help help;
    engine::ConstructionScope scope;
    help.page = MakeUI<HelpPage>("HelpPage", canvas);
    help.group = help.page->gameObject().AddComponent<engine::CanvasGroup>();
    // The group starts transparent and lets presses through, so the checks after Open show what
    // Open changed.
    help.group->alpha = 0.f;
    help.group->blocksRaycasts = false;
    help.page->group = help.group;
    auto* image = MakeUI<engine::Image>("Popup", help.page->gameObject());
    // The cast yields null if the transform is no RectTransform; MakeUI has added one, so the
    // pointer can be used directly.
    help.popup = dynamic_cast<engine::RectTransform*>(&image->transform());
    help.page->popup = image;
    return help;
}

TEST_F(SmallPagesTest, AHelpPressWithinTheFirstSecondKeepsItOpenAndOneAfterClosesIt) {
    struct Case {
        float pressAt;
        bool closes;
    } cases[] = {{0.9f, false}, {1.1f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("press at " + std::to_string(c.pressAt) + " s");
        // Each case needs a page whose timer starts from zero, so the world is rebuilt rather than
        // reused.
        engine::Engine::Reset();
        Hud h = Build();
        Help help = MakeHelp(*h.canvas);
        Frame(h);
        SaveManager::save.helpViewed = false;
        engine::LogCapture log;
        // The event list can already hold events from the previous case, so the test counts from
        // here and expects exactly one more.
        const std::size_t eventsBefore = analytics::Recent().size();
        help.page->Open();
        EXPECT_TRUE(SaveManager::save.helpViewed);
        EXPECT_TRUE(help.group->blocksRaycasts && help.group->interactable);
        EXPECT_FLOAT_EQ(help.popup->anchoredPosition.y, -100.f);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "TUTORIAL_11"));
        ASSERT_EQ(analytics::Recent().size(), eventsBefore + 1);
        EXPECT_NE(analytics::Recent().back().params.find("11"), std::string::npos) << analytics::Recent().back().params;

        // Stops one frame short, so the press falls in the frame that brings the timer to about
        // pressAt. For 0.9 that is still under the one second limit; for 1.1 it is past it.
        while (help.page->visibleTimer + kFrame < c.pressAt)
            Frame(h);
        EXPECT_GT(help.group->alpha, 0.9f);
        EXPECT_GT(help.popup->anchoredPosition.y, -1.f) << "the popup slid up to (0, 0)";
        // Input is queued before the frame that should see it, and press and release go into
        // separate frames so that they are seen as two events.
        engine::Input::QueueMouseButton(0, true, {540.f, 960.f});
        Frame(h);
        engine::Input::QueueMouseButton(0, false, {540.f, 960.f});
        Frame(h);
        EXPECT_EQ(help.page->IsVisible(), !c.closes);
        // Blocking ends as soon as the page closes, although the fade-out is still running.
        EXPECT_EQ(help.group->blocksRaycasts, !c.closes);
        if (c.closes) {
            for (int i = 0; i < 60; ++i)
                Frame(h);
            EXPECT_LT(help.group->alpha, 0.01f);
            // The popup enters from 100 below its place and leaves to 100 above it, so closing
            // continues the upward motion instead of reversing it.
            EXPECT_NEAR(help.popup->anchoredPosition.y, 100.f, 1.f);
        }
    }
}

TEST_F(SmallPagesTest, HelpButtonPulsesWhileGlowingAndFadesOtherwise) {
    Hud h = Build();
    auto* button = MakeUI<HelpButton>("HelpButton", *h.canvas);
    button->glow = MakeUI<engine::Image>("Glow", button->gameObject());
    button->glowing = true;
    Frame(h);
    float brightest = 0.f;
    // The pulse rises and falls, so a single sample would depend on its phase. The brightest value
    // over 150 frames, 2.5 seconds, is kept instead.
    for (int i = 0; i < 150; ++i) {
        Frame(h);
        brightest = std::max(brightest, button->glow->color.a);
        // The timer has to start over at the end of a period rather than grow without limit.
        EXPECT_LE(button->timer, HelpButton::kPeriod);
    }
    EXPECT_GT(brightest, 0.95f);
    button->glowing = false;
    // Two seconds without glowing are enough for the image to fade from whatever brightness the
    // pulse had reached.
    for (int i = 0; i < 120; ++i)
        Frame(h);
    EXPECT_LT(button->glow->color.a, 0.01f);
}

/// A settings page with every control, as the sample scene has it.
struct Settings {
    // Holds the page's own controls under short names, so a test can move a control as the player
    // would and then look at the save.
    OptionsUIPage* page = nullptr;
    engine::Slider* music = nullptr;
    engine::Slider* sfx = nullptr;
    engine::Toggle* notifications = nullptr;
    engine::Toggle* cloud = nullptr;
    engine::Dropdown* language = nullptr;
    engine::InputField* debug = nullptr;
    doubles::RecordingNotificationManager* notifier = nullptr;
};

Settings MakeSettings(Hud& h) {
    Settings s;
    engine::ConstructionScope scope;
    // The recording double stands in for the notification manager, so the test can read each
    // switch in order.
    s.notifier = GameObject::Create("NotificationManager").AddComponent<doubles::RecordingNotificationManager>();
    s.page = MakeUI<OptionsUIPage>("OptionsUIPage", *h.canvas);
    GameObject& root = s.page->gameObject();
    // The chained assignments fill the page's field and the struct's member with the same object,
    // so the two cannot drift apart.
    s.page->musicSlider = s.music = MakeUI<engine::Slider>("Music", root);
    s.page->sfxSlider = s.sfx = MakeUI<engine::Slider>("Sfx", root);
    s.page->notificationsEnabled = s.notifications = MakeUI<engine::Toggle>("Notifications", root);
    s.page->cloudEnabled = s.cloud = MakeUI<engine::Toggle>("Cloud", root);
    s.page->languageDrop = s.language = MakeUI<engine::Dropdown>("Language", root);
    s.language->options = {"English", "Español", "Français"};
    s.language->captionText = MakeUI<engine::Text>("Caption", s.language->gameObject());
    s.page->debugField = s.debug = MakeUI<engine::InputField>("Debug", root);
    s.page->version = MakeUI<engine::Text>("Version", root);
    s.page->batteryFill = MakeUI<engine::Image>("Battery", root);
    s.page->lastCloudSaved = MakeUI<engine::Text>("LastCloud", root);
    // A text that is not empty, so the test can see that opening the page clears it.
    s.page->lastCloudSaved->text = "yesterday";
    // The controller needs the page before AddDebugText is called, as the test expects those lines
    // in this page's debug field.
    h.ui->settingsPage = s.page;
    return s;
}

TEST_F(SmallPagesTest, SettingsOpenShowsTheSaveWithoutRunningChangeHandlers) {
    Hud h = Build();
    Settings s = MakeSettings(h);
    Frame(h);
    GameManager::Save& save = SaveManager::save;
    // The save is filled before Open because Open copies it into the controls.
    save.volumn = 0.25f;
    save.sfx = 0.75f;
    save.notification = true;
    // The toggle shows the opposite of this flag: cloudDisabled = true must appear as a cloud
    // toggle that is off, and switching it on must clear the flag.
    save.cloudDisabled = true;
    engine::Device::SetAppVersion("2.3.4");
    engine::Device::SetBatteryLevel(0.4f);
    h.ui->AddDebugText("first");
    h.ui->AddDebugText("second");
    // Lines are appended in order, each followed by a line break.
    EXPECT_EQ(s.debug->text(), "first\nsecond\n");

    s.page->Open();
    EXPECT_FLOAT_EQ(s.music->value(), 0.25f);
    EXPECT_FLOAT_EQ(s.sfx->value(), 0.75f);
    EXPECT_TRUE(s.notifications->isOn());
    EXPECT_FALSE(s.cloud->isOn());
    EXPECT_EQ(s.language->captionText->text, "English");
    EXPECT_FALSE(s.debug->gameObject().activeSelf());
    EXPECT_EQ(s.page->version->text, "2.3.4");
    EXPECT_FLOAT_EQ(s.page->batteryFill->fillAmount, 0.4f);
    EXPECT_EQ(s.page->lastCloudSaved->text, "");
    // No handler ran: the preference and the notifications are untouched.
    EXPECT_FALSE(engine::Prefs::HasKey("MUSIC_LEVEL"));
    // Setting a control from the save must not count as a change by the player; otherwise just
    // opening the page would write preferences and switch notifications.
    EXPECT_TRUE(s.notifier->switched.empty());
    EXPECT_TRUE(save.cloudDisabled);

    // The player's changes go through the handlers.
    s.music->SetValue(0.5f);
    EXPECT_FLOAT_EQ(save.volumn, 0.5f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("MUSIC_LEVEL", -1.f), 0.5f);
    s.sfx->SetValue(0.1f);
    EXPECT_FLOAT_EQ(save.sfx, 0.1f);
    // The toggle is on after Open, so both calls are real changes and the recorder gets false,
    // then true.
    s.notifications->SetIsOn(false);
    s.notifications->SetIsOn(true);
    EXPECT_EQ(s.notifier->switched, (std::vector<bool>{false, true}));
    EXPECT_TRUE(save.notification);
    s.cloud->SetIsOn(true);
    EXPECT_FALSE(save.cloudDisabled);
}

TEST_F(SmallPagesTest, RateLaterTwiceAddsSixDaysAndTheListingUsesTheStoreHostSetting) {
    Hud h = Build();
    auto* rate = MakeUI<RatePopup>("RatePopup", *h.canvas);
    Frame(h);
    // Each RateLater adds three days: 4 + 3 + 3 = 10. It also clears the reviewed flag, so that is
    // set to true first.
    SaveManager::save.dayToReview = 4;
    SaveManager::save.reviewed = true;
    rate->Open();
    rate->RateLater();
    EXPECT_FALSE(rate->IsVisible());
    // The popup is already closed here; the second call still adds its days.
    rate->RateLater();
    EXPECT_EQ(SaveManager::save.dayToReview, 10);
    EXPECT_FALSE(SaveManager::save.reviewed);

    // The host setting ends in a slash, and the address expected below has no doubled slash where
    // the path is joined to it.
    std::vector<engine::ContentError> errors;
    engine::Project::SetCurrent(engine::Project::FromJson(
        engine::ContentJson::parse(R"({"scenes": [], "settings": {"storeWebHost": "https://listing.example/"}})"), "project.json",
        errors));
    ASSERT_TRUE(errors.empty());
    rate->RateApp();
    // Calling back() on an empty list would be undefined, so the test stops here if no address was
    // opened.
    ASSERT_FALSE(engine::Device::OpenedURLs().empty());
    EXPECT_EQ(engine::Device::OpenedURLs().back(), "https://listing.example/store/apps/details?id=com.vornbeak.nibu");
}

TEST_F(SmallPagesTest, OptingOutAndBackInLeavesNoAdsOffKey) {
    Hud h = Build();
    auto* support = MakeUI<SupportPopup>("SupportPopup", *h.canvas);
    // The indices follow the names: 0 is the EU and UK text, 1 the California text, 2 the location
    // buttons, 3 the opt buttons.
    GameObject* parts[4];
    const char* names[4] = {"EUUKText", "CaliforniaText", "LocationButtons", "OptButtons"};
    for (int i = 0; i < 4; ++i)
        parts[i] = &GameObject::Create(names[i], &support->gameObject());
    support->EUUKText = parts[0];
    support->CaliforniaText = parts[1];
    support->LocationButtons = parts[2];
    support->OptButtons = parts[3];
    Frame(h);
    support->Open();
    support->California();
    EXPECT_TRUE(parts[1]->activeSelf() && parts[3]->activeSelf());
    EXPECT_FALSE(parts[0]->activeSelf() || parts[2]->activeSelf());
    // The second choice is made without going back, so it must also hide the text shown by the
    // first.
    support->EUUK();
    EXPECT_TRUE(parts[0]->activeSelf() && !parts[1]->activeSelf());
    // Opting out stores 1 and closes the popup, and the close puts the parts back to the first
    // step for the next opening.
    support->OptOut();
    EXPECT_EQ(engine::Prefs::GetInt("adsoff", 0), 1);
    EXPECT_FALSE(support->IsVisible());
    EXPECT_TRUE(parts[2]->activeSelf()) << "the close shows the location choice again";
    EXPECT_FALSE(parts[0]->activeSelf() || parts[1]->activeSelf() || parts[3]->activeSelf());
    support->OptIn();
    // Opting in removes the key instead of storing 0; HasKey tells the two apart where GetInt with
    // a default of 0 could not.
    EXPECT_FALSE(engine::Prefs::HasKey("adsoff"));
}

/// The Java side of a phone: the activity moves to the background when asked.
class RecordingJavaSide : public engine::JavaSide {
  public:
    std::vector<std::string> calls;
    bool fail = false;
    engine::JavaValue Answer(const engine::JavaCall& call) override {
        // The call is noted before the failure is thrown, so a failed call also appears in the
        // list.
        calls.push_back(engine::AndroidBridge::Describe(call));
        if (fail) throw engine::AndroidJavaException("java.lang.IllegalStateException", "no activity");
        // A static read gets an object reference that serves as the activity for the next call;
        // other calls are answered with true.
        if (call.kind == engine::JavaCall::Kind::GetStatic) return engine::JavaObjectRef{7, "android.app.Activity"};
        return true;
    }
};

TEST_F(SmallPagesTest, ExitSendsTheActivityToTheBackgroundAndNeverQuits) {
    Hud h = Build();
    auto* exit = MakeUI<ExitPopup>("ExitPopup", *h.canvas);
    Frame(h);
    // Both outcomes must close the popup and leave the application running; they differ in the
    // number of calls and in the warning.
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "the Java side fails" : "the Java side answers");
        RecordingJavaSide java;
        java.fail = fail;
        engine::AndroidBridge::SetJavaSide(&java);
        engine::LogCapture log;
        exit->Open();
        exit->Exit();
        // The recorder is local to the loop body, so the bridge has to let go of it before the
        // body ends or it would keep a dangling pointer.
        engine::AndroidBridge::SetJavaSide(nullptr);
        EXPECT_FALSE(exit->IsVisible());
        EXPECT_FALSE(engine::Device::QuitRequested());
        ASSERT_FALSE(java.calls.empty());
        EXPECT_NE(java.calls.front().find("currentActivity"), std::string::npos) << java.calls.front();
        if (!fail) {
            // The two calls are the read of the current activity and moveTaskToBack on it. The
            // count is checked for the answering side alone, since a failing side throws at its
            // first call.
            ASSERT_EQ(java.calls.size(), 2u);
            EXPECT_NE(java.calls[1].find("moveTaskToBack(true)"), std::string::npos) << java.calls[1];
        }
        // The warning must appear exactly when the Java side throws, which also shows that the
        // exception does not escape from Exit.
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "moveTaskToBack failed"), fail);
    }
}

} // namespace
