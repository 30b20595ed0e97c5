// Carrots, grants and the daily prize rule of the game manager, on the scheduler's small main
// scene with the sample pickup and icon templates, a HUD carrot label and the daily popup.

#include "SchedulerFixture.h"
#include "core/ActivityNumbers.h"
#include "core/NetworkTime.h"
#include "core/NibuItemData.h"
#include "economy/CarrotBurst.h"
#include "economy/CarrotFarm.h"
#include "economy/CarrotSink.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Prefs.h"
#include "platform/UI.h"
#include "services/publisher/NotificationManager.h"
#include "ui/DailyIndicator.h"
#include "ui/DailyPopUp.h"
#include "ui/HelpPage.h"
#include "ui/Pages.h"
#include "ui/UIController.h"
#include "world/Toy.h"

#include <climits>
#include <string>
#include <vector>

namespace {

using schedtest::SchedulerFixture;

// Fixture for the tests below. Each one calls Scene() first, which builds the scene and fills the
// pointers kept here, then sets the shared save, calls the manager and reads the result back from
// the save, the UI or the log. Carrots reach the save when their pickups land, so a test that
// expects a payment runs FlyOut() before it checks the balance.
class GrantsTest : public SchedulerFixture {
  protected:
    // Hands Build a callback that wires up the objects the manager looks to: HUD, daily popup with
    // its track, network clock and garden. The callback also stores them in the fixture's members,
    // so those are null until this has run.
    GameManager& Scene() {
        return Build([this](GameManager& g) {
            g._carrot.path = "Pickups/CarrotPickup";
            g.toyTemplate.path = "Pickups/ItemToy";

            engine::GameObject& ui = engine::GameObject::Create("UI");
            ui_ = ui.AddComponent<UIController>();
            engine::GameObject& label = engine::GameObject::Create("Carrots", &ui);
            // The label and the carrot button stand at different x positions, -1 and -2, so a test
            // that reads a pickup's starting x can tell which of the two it left from.
            label.transform().SetPosition({-1.f, 8.f, 0.f});
            label_ = label.AddComponent<engine::Text>();
            ui_->carrotsDisplay = label_;
            // The flights use the controller's buttons, away from the label.
            ui_->coinsBtn = HudButton(ui, "CoinsIcon", {-2.f, 8.f, 0.f});
            ui_->itemsBtn = HudButton(ui, "BtnItems", {3.f, 8.f, 0.f});
            ui_->mailBtn = HudButton(ui, "MailBtn", {1.f, 7.f, 0.f});
            engine::GameObject& offer = engine::GameObject::Create("NewGamePackage", &ui);
            ui_->newGamePackage = engine::Ref<engine::GameObject>(&offer);
            engine::GameObject& help = engine::GameObject::Create("HelpPage", &ui);
            help_ = help.AddComponent<HelpPage>();
            // Help page and popup start hidden, so a later active state shows that the code under
            // test opened them.
            help.SetActive(false);
            ui_->helpPage = help_;

            engine::GameObject& popup = engine::GameObject::Create("DailyPopUp", &ui);
            popup_ = popup.AddComponent<DailyPopUp>();
            track_ = engine::GameObject::Create("Track", &popup).AddComponent<DailyIndicator>();
            popup.SetActive(false);
            g._dailyPopUpAnim = popup_;
            g.dailyIndicator = track_;

            // The network clock is answered by hand through Answer() or Fail(), which lets a test
            // choose the date that arrives, or have none arrive.
            network_ = engine::GameObject::Create("Services").AddComponent<NetworkTime>();
            g.networkTime = network_;

            engine::GameObject& garden = engine::GameObject::Create("Garden");
            garden.transform().SetPosition({0.f, -3.f, 0.f});
            crop_ = garden.AddComponent<CarrotFarm>();
            g.farm = crop_;
        });
    }

    static engine::Button* HudButton(engine::GameObject& ui, const char* name, engine::Vector3 at) {
        engine::GameObject& button = engine::GameObject::Create(name, &ui);
        button.transform().SetPosition(at);
        return button.AddComponent<engine::Button>();
    }
    static std::vector<CarrotBurst*> Pickups() { return engine::Object::FindObjectsOfType<CarrotBurst>(true); }
    // Returns a reference to the static save itself, so writes through it are what the manager
    // sees, and a read after LoadGame() gives the reloaded values.
    static GameManager::Save& Save() { return SaveManager::save; }
    /// Frames until no pickup is left, at most `seconds`; the time they took.
    static float FlyOut(float seconds) {
        int frames = 0;
        while (!Pickups().empty() && frames < static_cast<int>(seconds * 60.f)) {
            Frames(1);
            ++frames;
        }
        return static_cast<float>(frames) / 60.f;
    }

    // Plain pointers to components that belong to the scene's objects; the fixture does not delete
    // them.
    UIController* ui_ = nullptr;
    engine::Text* label_ = nullptr;
    HelpPage* help_ = nullptr;
    DailyPopUp* popup_ = nullptr;
    DailyIndicator* track_ = nullptr;
    NetworkTime* network_ = nullptr;
    CarrotFarm* crop_ = nullptr;
};

// Checks the split in two places: the list of worths on its own, then the pickups really made from
// it. A count above 30 gives 30 pickups of count / 30 and one pickup of 1 for each left over, so
// 95 becomes 30 times 3 plus 5 times 1. Up to 30, it is simply one pickup per carrot.
TEST_F(GrantsTest, PickupSplitAddsUpAndCapsTheBulkAtThirty) {
    struct Case {
        int count;
        int bulk;  ///< pickups of count / 30
        int worth; ///< what each of those is worth
        int ones;  ///< pickups worth 1 after them
    };
    // Zero and a negative count must make nothing. 30 and 31 sit on either side of the cap, and 61
    // is where the bulk worth first reads 2 in this table: 30 times 2 plus 1.
    const Case cases[] = {{0, 0, 0, 0},   {-3, 0, 0, 0},  {1, 1, 1, 0},  {30, 30, 1, 0},
                          {31, 30, 1, 1}, {61, 30, 2, 1}, {95, 30, 3, 5}};
    GameManager& g = Scene();
    for (const Case& c : cases) {
        SCOPED_TRACE("SpawnCarrots(" + std::to_string(c.count) + ")");
        std::vector<int> expected(static_cast<std::size_t>(c.bulk), c.worth);
        expected.insert(expected.end(), static_cast<std::size_t>(c.ones), 1);
        EXPECT_EQ(GameManager::CarrotPickupWorths(c.count), expected);

        g.SpawnCarrots(c.count, {0.f, 0.f, 0.f}, false);
        std::vector<CarrotBurst*> made = Pickups();
        ASSERT_EQ(made.size(), expected.size());
        int total = 0;
        for (const CarrotBurst* pickup : made) {
            total += pickup->rewardAmount;
            // Pickups hang under the manager's own object, at local depth 5.
            EXPECT_EQ(&pickup->transform().parent()->gameObject(), &g.gameObject());
            EXPECT_FLOAT_EQ(pickup->transform().localPosition().z, 5.f);
        }
        // The worths must add up to the count, or a grant would gain or lose carrots; a negative
        // count totals 0.
        EXPECT_EQ(total, std::max(c.count, 0));
        // Removed at once and not left to fly, because the next case counts whatever Pickups()
        // finds. The pointers in the list are dead after this.
        for (CarrotBurst* pickup : made)
            engine::Object::DestroyImmediate(&pickup->gameObject());
    }
}

// The balance must stay at 10 while the pickups fly and reach 10 + 95 = 105 when they are gone.
// The extra 120 frames at the end would expose a payment made a second time.
TEST_F(GrantsTest, AFlightPaysOnceOnLandingWithinTwoSecondsAndShowsTheCount) {
    GameManager& g = Scene();
    Save().carrots = 10;
    g.SpawnCarrots(95, {0.f, -4.f, 0.f}, false);
    Frames(1);
    EXPECT_EQ(Save().carrots, 10) << "nothing is paid before the pickups land";
    const float took = FlyOut(3.f);
    EXPECT_TRUE(Pickups().empty());
    EXPECT_LT(took, 2.f);
    EXPECT_EQ(Save().carrots, 105);
    EXPECT_EQ(label_->text, "105");
    EXPECT_LT(ui_->coinsBounce, 1.f) << "the carrot icon bounces as they land";
    Frames(120);
    EXPECT_EQ(Save().carrots, 105) << "each pickup pays once";
}

// Leaving the game must not lose carrots in flight, so pause and quit credit them early. The
// danger is then a double payment, which is why the pickups are left to land afterwards and the
// balance has to stay at 50.
TEST_F(GrantsTest, PauseAndQuitPayThePickupsStillFlyingAndTheyLandWithoutPayingAgain) {
    GameManager& g = Scene();
    g.gameInit = true;
    Save().tutorialProgress = 5;
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "pause");
        Save().carrots = 0;
        g.SpawnCarrots(50, {0.f, -4.f, 0.f}, false);
        g.SpawnRemoveCarrots(3, {5.f, 5.f, 0.f}); // spent carrots owe nothing
        // Two frames put the pickups in the air without letting them land, so the 50 checked next
        // can come only from the pause or quit call.
        Frames(2);
        if (quit)
            g.OnApplicationQuit();
        else
            g.OnApplicationPause(true);
        EXPECT_EQ(Save().carrots, 50);
        // Reading the game back from storage proves the early payment was written out, not just
        // held in memory.
        SaveManager::LoadGame();
        EXPECT_EQ(SaveManager::save.carrots, 50) << "the stored game has them";
        // Resuming belongs to the pause case alone; after a quit there is nothing to resume.
        if (!quit) g.OnApplicationPause(false);
        FlyOut(3.f);
        EXPECT_TRUE(Pickups().empty());
        EXPECT_EQ(Save().carrots, 50);
    }
}

// Spent carrots use the same pickups as earned ones but with a destination of their own, and they
// must leave the balance alone: it is 7 before the flights and 7 after both.
TEST_F(GrantsTest, SpentCarrotsFlyToTheirDestinationAndPayNothing) {
    GameManager& g = Scene();
    Save().carrots = 7;
    g.SpawnRemoveCarrots(4, {5.f, 5.f, 0.f});
    std::vector<CarrotBurst*> made = Pickups();
    ASSERT_EQ(made.size(), 4u);
    for (const CarrotBurst* pickup : made) {
        EXPECT_TRUE(pickup->overrideDest);
        // Read before a frame has run, while the pickups are still at their starting point.
        EXPECT_EQ(pickup->transform().position().x, -2.f) << "they leave from the carrot button";
    }
    FlyOut(3.f);
    EXPECT_TRUE(Pickups().empty());
    EXPECT_EQ(Save().carrots, 7);

    // The scene binding carries its destination: the sink's own position.
    engine::GameObject& stall = engine::GameObject::Create("Stall");
    stall.transform().SetPosition({4.f, 1.f, 0.f});
    CarrotSink* sink = stall.AddComponent<CarrotSink>();
    sink->count = 3;
    sink->Spawn();
    // Fetched afresh, as the earlier pickups have landed and been destroyed and the old pointers
    // no longer hold.
    made = Pickups();
    ASSERT_EQ(made.size(), 3u);
    for (const CarrotBurst* pickup : made)
        EXPECT_EQ(pickup->overrideDestination, (engine::Vector3{4.f, 1.f, 0.f}));
    FlyOut(3.f);
    EXPECT_EQ(Save().carrots, 7);
}

// Both ends of the balance are clamped: adding stops at INT_MAX and spending stops at 0. Plain int
// arithmetic would overflow in several of these calls, which is undefined behaviour in C++.
TEST_F(GrantsTest, CarrotsSaturateAtTheIntRangeAndNeverGoNegativeThroughUse) {
    GameManager& g = Scene();
    Save().carrots = INT_MAX - 5;
    g.AddCarrots(100);
    EXPECT_EQ(Save().carrots, INT_MAX);
    g.AddCarrots(INT_MAX);
    EXPECT_EQ(Save().carrots, INT_MAX);
    // Spending a negative amount adds. INT_MIN is the hard case, since its negation does not fit
    // in an int; the balance must stay at the maximum.
    g.UseCarrots(INT_MIN);
    EXPECT_EQ(Save().carrots, INT_MAX);
    EXPECT_EQ(label_->text, std::to_string(INT_MAX));
    // The save is put off by a timer, so a running timer is the sign that one is due.
    EXPECT_GT(g.delaySaveTimer, 0.f) << "the change is saved";

    Save().carrots = 30;
    g.UseCarrots(31);
    EXPECT_EQ(Save().carrots, 0);
    g.UseCarrots(INT_MAX);
    EXPECT_EQ(Save().carrots, 0);

    // Prices times quantities saturate too, so a bulk purchase cannot wrap into a gain.
    EXPECT_EQ(GameManager::CarrotTotal(40, 3), 120);
    EXPECT_EQ(GameManager::CarrotTotal(INT_MAX, 2), INT_MAX);
    // The true product is -4294967294, below the int range, so it stops at INT_MIN.
    EXPECT_EQ(GameManager::CarrotTotal(-INT_MAX, 2), INT_MIN);
    Save().carrots = 1000;
    // The product is 2^32, which would wrap to 0 in 32 bits and make the purchase free. Clamped to
    // INT_MAX it takes the whole 1000, and the balance ends at 0.
    g.UseCarrots(GameManager::CarrotTotal(1 << 20, 1 << 12));
    EXPECT_EQ(Save().carrots, 0);

    // A harvest at the maximum stays there.
    Save().carrots = INT_MAX;
    crop_->forceReady = true;
    crop_->CollectCarrot();
    FlyOut(3.f);
    EXPECT_EQ(Save().carrots, INT_MAX);
}

TEST_F(GrantsTest, HarvestPaysByFertiliserSuperAndDoubleRewardThenResetsTheCrop) {
    struct Case {
        int fertilised;
        bool super;
        int doubleReward;
        int pays;
    };
    // The amounts fit 50, plus 20 per fertiliser level, plus 100 for super, with the sum doubled
    // by the reward flag. Level 3 with super and double gives (50 + 60 + 100) * 2 = 420; level 1
    // with super gives 170.
    const Case cases[] = {{0, false, 0, 50}, {3, true, 1, 420}, {5, false, 1, 300}, {1, true, 0, 170}};
    GameManager& g = Scene();
    Save().tutorialProgress = 5; // saves reach storage
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.fertilised) + (c.super ? " super" : "") + (c.doubleReward ? " double" : ""));
        Save().carrots = 0;
        Save().carrotFertilised = c.fertilised;
        Save().userSuperFertiliser = c.super;
        // The crop's size and the saved fertiliser level are two copies of one value, so both are
        // set here and both must be back at 0 after the harvest.
        crop_->carrotSize = c.fertilised;
        crop_->forceReady = true;
        engine::Prefs::SetInt("DoubleReward", c.doubleReward);
        // A new capture for each case, so that a line logged by an earlier harvest cannot satisfy
        // the checks below.
        engine::LogCapture log;
        g.CollectCarrot();
        FlyOut(3.f);
        EXPECT_EQ(Save().carrots, c.pays);
        // The double reward is used up by one harvest. The fallback of -1 tells a stored 0 from a
        // missing key.
        EXPECT_EQ(engine::Prefs::GetInt("DoubleReward", -1), 0);
        EXPECT_FALSE(crop_->forceReady);
        EXPECT_EQ(Save().carrotFertilised, 0);
        EXPECT_EQ(crop_->carrotSize, 0);
        EXPECT_FALSE(Save().userSuperFertiliser);
        EXPECT_EQ(log.Contains("DiaryPage: SaveDiary 51"), c.fertilised == 5);
        EXPECT_TRUE(log.Contains("Cloud Save - Saving game")) << "saved at once";
    }

    // The starting fertiliser item makes every new crop level 1.
    SaveManager::AddInventoryItem(112);
    // No flight is needed here, because the new crop is set up within the call itself.
    g.CollectCarrot();
    EXPECT_EQ(Save().carrotFertilised, 1);
    EXPECT_EQ(crop_->carrotSize, 1);
}

// Early crops are sped up by dating their start in the past: with 5 minutes left of 120, the start
// lies 115 minutes back. The counter drops by one per harvest, from 5 to -1 over the six, and the
// last two already take the full 120.
TEST_F(GrantsTest, FirstCropsOfANewGameGrowFasterAfterTheTutorialHarvest) {
    GameManager& g = Scene();
    Save().carrotTime = 5;
    // Minutes to the next crop (ready 120 minutes after its start) after each harvest.
    const int expected[] = {5, 10, 30, 60, 120, 120};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("harvest " + std::to_string(i + 1));
        // The first harvest takes place in the tutorial's garden activity, which is what brings
        // the tutorial warning; the later ones run under an ordinary activity.
        Current(i == 0 ? ActivityNumbers::kTutorialGarden : 12, 0);
        engine::LogCapture log;
        g.CollectCarrot();
        const double left = 120.0 - (Now() - Save().CarrotStartTime).TotalMinutes();
        EXPECT_NEAR(left, expected[i], 1e-6);
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "TUTORIAL_7"), i == 0);
        if (i > 0) {
            EXPECT_DOUBLE_EQ(Save().carrotStartOA, Save().CarrotStartTime.ToOADate());
        }
    }
    EXPECT_EQ(Save().carrotTime, -1) << "it keeps falling";
}

// The rule counts calendar days, not hours. One day on, the prize waits for 08:00, so 23:00 to
// 08:00 is enough after only 9 hours. Two days on, the hour no longer matters: 30 December 23:59
// to 1 January 00:00 is just 24 hours and a minute. On the same day nothing is offered, even after
// almost 23 hours.
TEST_F(GrantsTest, DailyPrizeAfterACalendarDayFromEightOrAfterTwoDays) {
    struct Case {
        const char* name;
        engine::DateTime base, now;
        bool offered;
    };
    using gametest::LocalTime;
    const Case cases[] = {
        {"yesterday 23:00, 07:59", LocalTime(2026, 6, 14, 23, 0), LocalTime(2026, 6, 15, 7, 59), false},
        {"yesterday 23:00, 08:00", LocalTime(2026, 6, 14, 23, 0), LocalTime(2026, 6, 15, 8, 0), true},
        {"across the year end, 07:59", LocalTime(2026, 12, 31, 23, 0), LocalTime(2027, 1, 1, 7, 59), false},
        {"across the year end, 08:00", LocalTime(2026, 12, 31, 23, 0), LocalTime(2027, 1, 1, 8, 0), true},
        {"two days ago, midnight", LocalTime(2026, 12, 30, 23, 59), LocalTime(2027, 1, 1, 0, 0), true},
        {"earlier today", LocalTime(2026, 6, 15, 0, 5), LocalTime(2026, 6, 15, 23, 0), false},
    };
    GameManager& g = Scene();
    // Without this the help page would open in place of the prize.
    Save().helpViewed = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene, so the popup is closed and the track set to -1, a value the
        // prize day of 3 cannot be mistaken for.
        popup_->Close();
        track_->numDaily = -1;
        Save().dailyPrizeNum = 3;
        Save().GameStartTime = c.base;
        engine::Clock::SetManual(c.now);
        engine::LogCapture log;
        g.DailyPrize();
        EXPECT_EQ(popup_->gameObject().activeSelf(), c.offered);
        EXPECT_EQ(popup_->DailyPopIndisplay, c.offered);
        EXPECT_EQ(track_->numDaily, c.offered ? 3 : -1);
        EXPECT_EQ(log.Contains("DiaryPage: ShowNewDiaryEntry"), !c.offered) << "the diary pops instead";
        EXPECT_EQ(Save().GameStartTime, c.base) << "only the claim moves the base";
    }
}

// A base three days ahead, as after the device clock was set back, would otherwise hold the prize
// off until that date. It is moved to now, and the waiting starts afresh.
TEST_F(GrantsTest, DailyPrizeWithAFutureBaseResetsItAndOffersNothing) {
    GameManager& g = Scene();
    Save().helpViewed = true;
    Save().GameStartTime = Now().AddDays(3);
    engine::LogCapture log;
    g.DailyPrize();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "time paradox!"));
    EXPECT_EQ(Save().GameStartTime, Now());
    EXPECT_FALSE(popup_->gameObject().activeSelf());
    EXPECT_EQ(track_->numDaily, -1);

    // Help not yet seen: the help page opens in the prize's place, and closing it runs the rule.
    Save().helpViewed = false;
    Save().GameStartTime = Now().AddDays(-5);
    g.DailyPrize();
    EXPECT_FALSE(popup_->gameObject().activeSelf());
    EXPECT_TRUE(help_->IsVisible());
    EXPECT_TRUE(Save().helpViewed) << "opening help marks it viewed";
    help_->Close();
    EXPECT_TRUE(popup_->gameObject().activeSelf()) << "the prize follows the help";
    popup_->Close();
    // The page was closed above, so this second close must not run the prize rule again; the base
    // is still five days old and would qualify.
    help_->Close();
    EXPECT_FALSE(popup_->gameObject().activeSelf()) << "a help page already closed runs nothing";

    // The popup wraps the track's day.
    Save().dailyPrizeNum = 7;
    g.DailyPrizePopUp();
    EXPECT_EQ(Save().dailyPrizeNum, 0);
    EXPECT_EQ(track_->numDaily, 0);
}

TEST_F(GrantsTest, TheNewGamePackageIsBoughtOnceAndItsOfferHides) {
    GameManager& g = Scene();
    Save().useNewGamePackage = false;
    ui_->newGamePackage->SetActive(true);
    g.BuyNewGamePackage();
    EXPECT_TRUE(Save().useNewGamePackage);
    EXPECT_FALSE(ui_->newGamePackage->activeSelf());
    // Shown again by hand, so that a second purchase that went through would be seen hiding it.
    ui_->newGamePackage->SetActive(true);
    g.BuyNewGamePackage();
    EXPECT_TRUE(ui_->newGamePackage->activeSelf()) << "a second purchase changes nothing";
}

// The card and its two items are granted at once, while the start date waits for the network's
// answer. Once that date is confirmed, a further card needs no request and just moves it on by a
// month.
TEST_F(GrantsTest, MoonCardStartsAtTheNetworkDateAndExtendsByCalendarMonths) {
    GameManager& g = Scene();
    g.AddMoonCard();
    EXPECT_EQ(Save().vipCard, 1);
    EXPECT_TRUE(SaveManager::HasInventoryItem(158));
    EXPECT_TRUE(SaveManager::HasInventoryItem(159));
    ASSERT_EQ(network_->Pending(), 1);
    const engine::DateTime answer = gametest::LocalTime(2026, 1, 31, 12, 0);
    network_->Answer(answer);
    EXPECT_EQ(Save().vipMonthLocal, 0);
    EXPECT_EQ(Save().vipDateTime, engine::DateTime::FromOADateFloat(answer.ToOADateFloat())) << "rebuilt from its mirror";
    // The date is also kept as a float counting days, about 46,000 in 2026. Floats of that size
    // are 1/256 of a day apart, some five and a half minutes, hence the tolerance.
    EXPECT_NEAR((Save().vipDateTime - answer).TotalDays(), 0.0, 1.0 / 256);
    EXPECT_FLOAT_EQ(Save().vipDateTimeOA, answer.ToOADateFloat());

    // A confirmed card moves a calendar month on at once, clamped to the month's end.
    Save().vipDateTime = answer;
    g.AddMoonCard();
    EXPECT_EQ(network_->Pending(), 0);
    EXPECT_EQ(Save().vipDateTime, gametest::LocalTime(2026, 2, 28, 12, 0));
    EXPECT_FLOAT_EQ(Save().vipDateTimeOA, Save().vipDateTime.ToOADateFloat());

    g.RemoveMoonCard();
    EXPECT_EQ(Save().vipCard, 0);
    EXPECT_FALSE(SaveManager::HasInventoryItem(158));
    EXPECT_FALSE(SaveManager::HasInventoryItem(159));
}

// Months bought without a network are held in a counter. Counting before the request means a
// failure has nothing to add, and an answer settles the whole count and clears it.
TEST_F(GrantsTest, MoonCardMonthsBoughtOfflineCountOnceAndAnAnswerKeepsThemAll) {
    GameManager& g = Scene();
    g.AddMoonCard();
    network_->Fail("offline");
    EXPECT_EQ(Save().vipMonthLocal, 1);
    // With no answer to go by, the card is dated from the local clock.
    EXPECT_EQ(Save().vipDateTime, Now());

    g.AddMoonCard(); // a second month, still offline
    EXPECT_EQ(Save().vipMonthLocal, 2) << "the month just bought is counted before asking";
    network_->Fail("offline");
    EXPECT_EQ(Save().vipMonthLocal, 2) << "a failure does not count it again";

    g.AddMoonCard(); // a third month, and the network answers
    EXPECT_EQ(Save().vipMonthLocal, 3);
    network_->Answer(gametest::LocalTime(2026, 1, 31, 12, 0));
    EXPECT_EQ(Save().vipMonthLocal, 0);
    // Three months are pending and the current one starts at the answer, so two are added: 31
    // January to 31 March. Going month by month through 28 February would end on 28 March and fail
    // the check.
    const engine::DateTime start = gametest::LocalTime(2026, 3, 31, 12, 0);
    EXPECT_NEAR((Save().vipDateTime - start).TotalDays(), 0.0, 1.0 / 256) << "the answer plus the two months before this one";
    EXPECT_EQ(Save().vipDateTime, engine::DateTime::FromOADateFloat(Save().vipDateTimeOA));

    // A negative count reads as one pending month.
    Save().vipMonthLocal = -4;
    g.AddMoonCard();
    EXPECT_EQ(Save().vipMonthLocal, 2);
    network_->Answer(gametest::LocalTime(2027, 1, 31, 0, 0));
    EXPECT_NEAR((Save().vipDateTime - gametest::LocalTime(2027, 2, 28, 0, 0)).TotalDays(), 0.0, 1.0 / 256);
}

TEST_F(GrantsTest, TicketsAndFertiliserGrantByCatalogueNumberAndTheIconFliesToTheItemsButton) {
    GameManager& g = Scene();
    ui_->menuLocked = true;
    ui_->menuOpened = false;
    g.AddGachaTicket(2);
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(37), 2);
    EXPECT_FALSE(ui_->menuLocked) << "the side menu opens for the icon";
    EXPECT_TRUE(ui_->menuOpened);
    std::vector<Toy*> icons = engine::Object::FindObjectsOfType<Toy>(true);
    // Two tickets are granted but a single icon flies.
    ASSERT_EQ(icons.size(), 1u);
    ASSERT_TRUE(icons[0]->sr);
    EXPECT_EQ(icons[0]->sr->sprite, NibuItemData::GetItem(37)->icon());
    EXPECT_FLOAT_EQ(icons[0]->scale, 0.4f);
    EXPECT_EQ(icons[0]->targetRectTransform.Get(), &ui_->itemsBtn->gameObject());
    int reached = 0;
    // Starts at 1 so that the check for 0 fails if the listener does not run. The value is taken
    // inside the listener because the bounce may move on in the frames that follow.
    float bounceOnArrival = 1.f;
    icons[0]->reached.AddListener([&] {
        ++reached;
        bounceOnArrival = ui_->itemsBounce;
    });
    Frames(90);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(bounceOnArrival, 0.f) << "the items button bounces when the icon arrives";
    EXPECT_TRUE(engine::Object::FindObjectsOfType<Toy>(true).empty());

    g.AddGachaTix(3);
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(37), 5);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<Toy>(true).empty()) << "no icon";
    g.AddGoldenTicketAndYukiyamaTicket();
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(40), 1);
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(74), 1);
    g.AddItemSingleInstance(40);
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(40), 1);
    g.RemoveItem(40);
    // Removing an item that is no longer held must do no harm.
    g.RemoveItem(40);
    EXPECT_FALSE(SaveManager::HasInventoryItem(40));

    // Three of each, so the checks show that ending the trip clears the whole stack and not one
    // item.
    for (const int find : {178, 182})
        for (int i = 0; i < 3; ++i)
            SaveManager::AddInventoryItem(find);
    Save().currExploration = 4;
    g.EndDeepForest();
    EXPECT_FALSE(SaveManager::HasInventoryItem(178));
    EXPECT_FALSE(SaveManager::HasInventoryItem(182));
    EXPECT_EQ(Save().currExploration, 0);

    const int before = Save().superFertiliser;
    g.AddSuperFertilzer(2);
    EXPECT_EQ(Save().superFertiliser, before + 2);
}

// Each row calls one shortcut through a member pointer. The hotel's limit is 1000 carrots: by
// night 1000 leads to 106 and 999 to 100, by day to 108 and 101. Town does nothing in the AllDay
// cycle, while the train still works in it.
TEST_F(GrantsTest, ShortcutsActOnlyByDayOrNightAndTheHotelByCarrots) {
    struct Case {
        void (GameManager::*shortcut)();
        const char* name;
        GameManager::Cycle cycle;
        int carrots;
        int activity; ///< -1: unchanged
    };
    using C = GameManager::Cycle;
    const Case cases[] = {
        {&GameManager::ToHotel, "hotel", C::Night, 1000, 106}, {&GameManager::ToHotel, "hotel", C::Night, 999, 100},
        {&GameManager::ToHotel, "hotel", C::Day, 1000, 108},   {&GameManager::ToHotel, "hotel", C::Day, 999, 101},
        {&GameManager::ToHome, "home", C::Night, 0, 0},        {&GameManager::ToHome, "home", C::Day, 0, 1},
        {&GameManager::ToTown, "town", C::Night, 0, 23},       {&GameManager::ToTown, "town", C::AllDay, 0, -1},
        {&GameManager::ToTrain, "train", C::AllDay, 0, 97},    {&GameManager::ToCity, "city", C::Day, 0, 123},
    };
    GameManager& g = Scene();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::string(engine::EnumName(c.cycle)) + " with " +
                     std::to_string(c.carrots));
        // Put back to 12 for each row; no shortcut here leads there, so a 12 afterwards means
        // nothing happened. Activity 0 is a real target, which is why the table marks "unchanged"
        // with -1.
        Current(12, 0);
        Save().carrots = c.carrots;
        g._cycle = c.cycle;
        (g.*c.shortcut)();
        EXPECT_EQ(Save().currentActivity, c.activity < 0 ? 12 : c.activity);
    }
}

// Setting a wallpaper first drops the stored ones that match. Case alone does not settle it:
// GreenWallpaperStripes goes in spite of its capital W, and wallpaperless stays in spite of its
// small one.
TEST_F(GrantsTest, WallpaperNamesAreMatchedCaseSensitively) {
    GameManager& g = Scene();
    for (const char* name : {"Bluewallpaper", "PinkWallpaper", "GreenWallpaperStripes", "wallpaperless", "Poster"})
        SaveManager::SaveSleep(name);
    g.SetWallpaper("Redwallpaper");
    EXPECT_FALSE(SaveManager::SaveSleepExists("Bluewallpaper"));
    EXPECT_FALSE(SaveManager::SaveSleepExists("GreenWallpaperStripes"));
    EXPECT_TRUE(SaveManager::SaveSleepExists("PinkWallpaper")) << "a capital W is another name";
    EXPECT_TRUE(SaveManager::SaveSleepExists("wallpaperless"));
    EXPECT_TRUE(SaveManager::SaveSleepExists("Poster"));
    EXPECT_TRUE(SaveManager::SaveSleepExists("Redwallpaper"));
    g.RemoveWallpaper(true);
    EXPECT_FALSE(SaveManager::SaveSleepExists("Redwallpaper"));
}

TEST_F(GrantsTest, MailPaysFiftyFromTheMailButtonAndRestartsTheCrop) {
    GameManager& g = Scene();
    Save().carrots = 0;
    // An old start, so that the restart to the current time can be seen.
    Save().CarrotStartTime = Now().AddHours(-5);
    engine::GameObject::Create("Notifications").AddComponent<NotificationManager>();
    engine::LogCapture log;
    g.CollectMail();
    for (const CarrotBurst* pickup : Pickups()) {
        EXPECT_FLOAT_EQ(pickup->transform().position().x, 1.f) << "from the mail button";
        EXPECT_FLOAT_EQ(pickup->transform().localPosition().z, 5.f);
    }
    EXPECT_EQ(Save().CarrotStartTime, Now());
    EXPECT_DOUBLE_EQ(Save().carrotStartOA, Now().ToOADate());
    EXPECT_TRUE(log.Contains("NotificationManager: FarmCountdown"));
    FlyOut(3.f);
    EXPECT_EQ(Save().carrots, 50);
}

} // namespace
