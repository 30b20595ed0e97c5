// The activity table's eligibility tests on a live save record and a manual clock: month-and-day
// ranges, carrot bounds, hour windows, the short-circuit order (seen through the global random
// generator a RANDOM condition draws from), the single tests' edge cases and the lookup by name;
// and the sample main scene's table evaluated through the host's `call`.

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "host/Host.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Random.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::DateTime;
using Activity = GameManager::Activity;
using Condition = CustomDialogueCondition;

class ActivityTest : public enginetest::EngineFixture {
  protected:
    ActivityTest() : EngineFixture({.clock = DateTime(2026, 6, 15, 12, 0, 0)}) {}

    void TearDown() override {
        GameManager::instance.Clear();
        EngineFixture::TearDown();
    }

    static void At(int year, int month, int day, int hour = 12, int minute = 0) {
        engine::Clock::SetManual(DateTime(year, month, day, hour, minute, 0));
    }

    /// An activity at home that passes every test on a default record.
    static Activity AtHome() {
        Activity a;
        a.activityName = "Napping";
        a.location = GameManager::SubLocation::MushroomVillage_Home;
        a.mainLocation = GameManager::Location::MushroomVillage;
        return a;
    }

    static Condition Random(int value) {
        Condition c;
        c.conditionType = Condition::ConditionType::RANDOM;
        c.value = value;
        return c;
    }

    /// A game manager that is only a table and a friendship cache (on an inactive object, so no
    /// Awake).
    GameManager& Manager() {
        if (!gm_) {
            engine::GameObject& holder = engine::GameObject::Create("GameManager");
            holder.SetActive(false);
            gm_ = holder.AddComponent<GameManager>();
        }
        GameManager::instance.Claim(gm_);
        return *gm_;
    }

  private:
    GameManager* gm_ = nullptr; ///< owned by the engine
};

TEST_F(ActivityTest, DateRangeIncludesFromExcludesToAndNeverCrossesTheYearEnd) {
    struct Case {
        int fromDay, fromMonth, toDay, toMonth;
        int year, month, day;
        bool holds;
    };
    const Case cases[] = {
        {24, 12, 1, 1, 2026, 12, 24, false},                                          // across the year end: never
        {24, 12, 1, 1, 2027, 1, 1, false},     {24, 12, 31, 12, 2026, 12, 24, true},  // from included
        {24, 12, 31, 12, 2026, 12, 30, true},  {24, 12, 31, 12, 2026, 12, 31, false}, // to excluded
        {24, 12, 31, 12, 2026, 12, 23, false}, {5, 2, 6, 2, 2026, 2, 5, true},        // one day long
        {5, 2, 6, 2, 2026, 2, 6, false},       {5, 2, 6, 2, 2031, 2, 5, true},        // the year is ignored
        {10, 6, 10, 6, 2026, 6, 10, false},                                           // empty one-month range
        {20, 3, 10, 5, 2026, 3, 19, false},                                           // over three months
        {20, 3, 10, 5, 2026, 3, 20, true},     {20, 3, 10, 5, 2026, 4, 1, true},      // a month strictly between: every day
        {20, 3, 10, 5, 2026, 5, 9, true},      {20, 3, 10, 5, 2026, 5, 10, false},    {20, 3, 10, 5, 2026, 6, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromDay) + "/" + std::to_string(c.fromMonth) + " to " + std::to_string(c.toDay) + "/" +
                     std::to_string(c.toMonth) + " on " + std::to_string(c.day) + "/" + std::to_string(c.month));
        const GameManager::DateRange range{{c.fromDay, c.fromMonth}, {c.toDay, c.toMonth}};
        EXPECT_EQ(range.Check(DateTime(c.year, c.month, c.day, 23, 59, 59)), c.holds);

        // An activity holds when any of its ranges does; with none it always does.
        At(c.year, c.month, c.day);
        Activity a = AtHome();
        EXPECT_TRUE(a.CheckDates());
        a.dates = {GameManager::DateRange{{1, 1}, {1, 1}}, range}; // the first never holds
        EXPECT_EQ(a.CheckDates(), c.holds);
    }
}

TEST_F(ActivityTest, CarrotBoundsAreAtLeastRequiredAndBelowMaximum) {
    struct Case {
        int required, maximum, carrots;
        bool passes;
    };
    const Case cases[] = {
        {0, 1000, 999, true},  {0, 1000, 1000, false}, {100, 0, 99, false}, {100, 0, 100, true},
        {100, 200, 150, true}, {100, 200, 200, false}, {0, 0, 0, true},     {-5, -5, 0, true}, // 0 or below: no bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("required " + std::to_string(c.required) + ", maximum " + std::to_string(c.maximum) + ", carrots " +
                     std::to_string(c.carrots));
        SaveManager::save.carrots = c.carrots;
        Activity a = AtHome();
        a.requiredCarrots = c.required;
        a.maximumCarrots = c.maximum;
        EXPECT_EQ(a.CheckCarrots(), c.passes);
        EXPECT_EQ(a.Check(), c.passes);
    }
}

TEST_F(ActivityTest, HourWindowsIncludeTheStartExcludeTheEndAndZeroToTwentyFourIsAllDay) {
    struct Case {
        int start, end, hour, minute;
        bool holds;
    };
    const Case cases[] = {
        {0, 24, 0, 0, true},   {0, 24, 23, 59, true}, // all day
        {7, 19, 6, 59, false}, {7, 19, 7, 0, true},   {7, 19, 18, 59, true},
        {7, 19, 19, 0, false}, {0, 7, 0, 0, true},    {19, 24, 23, 59, true}, // the two halves of a night
        {22, 2, 23, 0, false}, {22, 2, 1, 0, false},                          // across midnight: never
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end) + " at " + std::to_string(c.hour) + ":" +
                     std::to_string(c.minute));
        At(2026, 6, 15, c.hour, c.minute);
        EXPECT_EQ((CubicleSleepTime::Timing{c.start, c.end}.Check()), c.holds);

        Activity a = AtHome();
        EXPECT_TRUE(a.CheckTiming()) << "no windows: any hour";
        a.timings = {{12, 13}, {c.start, c.end}};
        EXPECT_EQ(a.CheckTiming(), c.holds || c.hour == 12);
    }
}

TEST_F(ActivityTest, TestsStopAtTheFirstFailureSoARandomConditionDrawsOnlyAfterTheEarlierOnesPass) {
    constexpr int kSeed = 20261227;
    engine::Random::InitState(kSeed);
    const float first = engine::Random::Range(0.f, 100.f);
    const float second = engine::Random::Range(0.f, 100.f);

    struct Case {
        const char* name;
        void (*spoil)(Activity&);
        bool draws; ///< the RANDOM condition among the items test is reached
    };
    const Case cases[] = {
        {"location fails", [](Activity& a) { a.location = GameManager::SubLocation::None; }, false},
        {"date fails",
         [](Activity& a) {
             a.dates = {GameManager::DateRange{{1, 1}, {2, 1}}};
         },
         false},
        {"carrots fail", [](Activity& a) { a.requiredCarrots = 1; }, false},
        {"club moon fails before the conditions", [](Activity& a) { a.clubMoon = true; }, false},
        {"timing fails after the items",
         [](Activity& a) {
             a.timings = {{0, 1}};
         },
         true},
        {"named flag fails after the items", [](Activity& a) { a.sleepTimeRequired = {"absent"}; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Activity a = AtHome();
        a.conditions = {Random(0)}; // passes whatever it draws
        c.spoil(a);
        engine::Random::InitState(kSeed);
        EXPECT_FALSE(a.Check());
        EXPECT_EQ(engine::Random::Range(0.f, 100.f), c.draws ? second : first) << "the next draw";
    }

    // All earlier tests passing, the outcome is the draw's, and the generator has moved on.
    for (int value : {static_cast<int>(first), static_cast<int>(first) + 1}) {
        SCOPED_TRACE("RANDOM " + std::to_string(value));
        Activity a = AtHome();
        a.conditions = {Random(value)};
        engine::Random::InitState(kSeed);
        EXPECT_EQ(a.Check(), first >= static_cast<float>(value));
        EXPECT_EQ(engine::Random::Range(0.f, 100.f), second);
    }

    // Conditions run in list order and stop at the first failure: a failing one ahead keeps the
    // RANDOM behind it from drawing.
    Activity a = AtHome();
    Condition rich;
    rich.value = 1; // CARROTS 1, with none
    a.conditions = {rich, Random(0)};
    engine::Random::InitState(kSeed);
    EXPECT_FALSE(a.CheckItems());
    EXPECT_EQ(engine::Random::Range(0.f, 100.f), first);
}

TEST_F(ActivityTest, SingleTestsEdgeCases) {
    GameManager& gm = Manager();
    GameManager::Characters poma;
    poma.name = "Poma";
    poma.friendShiplevel = 30;
    gm._Characters = {poma};

    Activity a = AtHome();
    a.location = GameManager::SubLocation::None;
    EXPECT_FALSE(a.CheckLocation()) << "None is never eligible";
    a = AtHome();
    a.mainLocation = GameManager::Location::City;
    EXPECT_FALSE(a.CheckLocation()) << "the protagonist is at the village";

    struct Friend {
        const char* name;
        int minimum;
        bool passes;
    };
    const Friend friends[] = {
        {"Poma", 30, true},
        {"Poma", 31, false},
        {"Nobody", 100, true}, // a name no one has passes
        {"poma", 100, true},   // exact names only
    };
    for (const Friend& f : friends) {
        SCOPED_TRACE(std::string(f.name) + " " + std::to_string(f.minimum));
        a = AtHome();
        a._friendships = {{f.name, f.minimum}};
        EXPECT_EQ(a.CheckFriendship(), f.passes);
        EXPECT_EQ(a.Check(), f.passes);
    }

    a = AtHome();
    a.clubMoon = true;
    EXPECT_FALSE(a.Check()) << "the membership item is not owned";
    a.clubMoon = false;
    a.requiredItems = {0};
    EXPECT_TRUE(a.CheckItems()) << "item 0 always counts as owned";

    SaveManager::SaveSleep("Visited");
    a = AtHome();
    a.sleepTimeRequired = {"Visited"};
    EXPECT_TRUE(a.CheckSleep());
    a.restrictedSleepTime = {"Other", "Visited"};
    EXPECT_FALSE(a.CheckSleep());
    EXPECT_FALSE(a.Check());
}

TEST_F(ActivityTest, GetActivityNumFindsTheFirstEntryOfTheNameAndThrowsForOneNotInTheTable) {
    GameManager& gm = Manager();
    for (const char* name : {"Napping", "Reading", "Napping"}) {
        Activity a = AtHome();
        a.activityName = name;
        gm.activities.push_back(a);
    }
    EXPECT_EQ(gm.activities[1].GetActivityNum(), 1);
    EXPECT_EQ(gm.activities[2].GetActivityNum(), 0) << "the first entry of that name";

    Activity renamed = gm.activities[1];
    renamed.activityName = "reading"; // names compare exactly
    try {
        (void)renamed.GetActivityNum();
        ADD_FAILURE() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "activity not in array");
    }

    SaveManager::save.currentActivity = 1;
    EXPECT_EQ(gm.GetCurrentActivity().activityName, "Reading");
    SaveManager::save.currentActivity = 3;
    EXPECT_THROW(gm.GetCurrentActivity(), std::out_of_range);
}

TEST_F(ActivityTest, SampleTableIsEvaluatedByNameFromAScript) {
    const fs::path data = TempDir() / "host";
    host::Options options;
    options.mode = host::Mode::Run;
    options.contentDir = NIBU_CONTENT_DIR;
    options.dataDir = data.string();
    options.scene = "NibuTrails";
    options.clock = "2026-12-27T08:30:00";
    options.seed = 7;
    std::ostringstream out;
    int status = -1;
    {
        host::Host h(options, out);
        status = h.RunScript("frames 2\n"
                             "call GameManager GameManager CheckActivity 37\n"  // the first activity, at home
                             "call GameManager GameManager CheckActivity 394\n" // the pier is on the island
                             "call GameManager GameManager CheckActivity 473\n"
                             "quit\n",
                             "activities");
    }
    fs::remove_all(data);
    EXPECT_EQ(status, host::Host::kExitOk) << out.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("Activity 37 check: true"), std::string::npos) << text;
    EXPECT_NE(text.find("Activity 394 check: false"), std::string::npos) << text;
    EXPECT_NE(text.find("activity 473 is not in the activity table (473 entries)"), std::string::npos) << text;
}

} // namespace
