// The sleep schedule: seeds per time bucket and list index (with the 32-bit wrap), a pass over a
// list rolling each object from its own seed, stability within a bucket, and each test of the
// roll (tutorial, hour windows, chance, hiding activities, required items, the two flag modes,
// objects shown in place of others).

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Clock.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "support/GameFixture.h"
#include "world/CubicleSleepTime.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::DateTime;
using engine::TimeSpan;
using RI = CubicleSleepTime::RollInterval;

// Seconds and milliseconds are zero, so a test names just the day, hour and minute it depends on.
DateTime At(int day, int hour, int minute) {
    return DateTime(2026, 3, day, hour, minute, 0, 0, engine::DateTimeKind::Local);
}

/// Hosts the passes, as the game manager does.
class PassHost : public engine::Behaviour {};

class SleepTimeTest : public gametest::GameFixture {
  protected:
    SleepTimeTest() : GameFixture({.clock = At(5, 14, 37)}) {}

    void SetUp() override {
        // Five is the lowest progress that lets a roll succeed. With 4 the tutorial rule hides
        // objects whatever the condition under test says.
        SaveManager::save.tutorialProgress = 5;
        host_ = engine::GameObject::Create("Pass").AddComponent<PassHost>();
    }

    // At the default 100 percent the chance test cannot fail, since the draw stays within 0 to
    // 100, so what hides an object is the condition a test sets up.
    static CubicleSleepTime& MakeSleep(const std::string& name, int percentage = 100) {
        CubicleSleepTime& s = *engine::GameObject::Create(name).AddComponent<CubicleSleepTime>();
        s.percentage = percentage;
        return s;
    }
    /// Runs one pass over the list; every roll here finishes within its first segment.
    void Pass(const std::vector<CubicleSleepTime*>& list) {
        std::vector<engine::Ref<CubicleSleepTime>> refs(list.begin(), list.end());
        const engine::RoutineHandle h = host_->StartRoutine(CubicleSleepTime::RollList(refs));
        // A fatal assertion here leaves just this helper, not the calling test. A roll that waits
        // for a frame trips it, so the slow show test starts its pass by hand.
        ASSERT_FALSE(h.IsRunning());
    }
    bool Shown(const std::vector<CubicleSleepTime*>& list, std::size_t i) {
        Pass(list);
        return list[i]->gameObject().activeSelf();
    }
    bool RollOne(CubicleSleepTime& s) { return Shown({&s}, 0); }
    /// The outcome a pure chance roll must have: the first draw from the object's seed.
    static bool PredictedByChance(const CubicleSleepTime& s, int index) {
        // Reseeds the shared generator, so call it after the pass and before the clock moves:
        // Seed() depends on the time and on the object's roll interval. The index must be the
        // object's place in the list that was passed.
        engine::Random::InitState(CubicleSleepTime::SeedAt(s.Seed(), index));
        return engine::Random::Range(0.f, 100.f) <= static_cast<float>(s.percentage);
    }

    PassHost* host_ = nullptr;
};

// Pins the seed formula: year times 1e8, month times 1e6, day times 1e4, hour times 100, then
// minutes. For 5 March 2026 the base is 202603050000; taking away 47 times 2^32 leaves 739587088.
TEST(SleepSeed, GoldenValuesAndBucketBoundaries) {
    // 5 March 2026: base = 2026e8 + 3e6 + 5e4, taken mod 2^32.
    EXPECT_EQ(CubicleSleepTime::SeedFor(At(5, 14, 37), RI::DAY), 739587088);
    EXPECT_EQ(CubicleSleepTime::SeedFor(At(5, 14, 37), RI::HOUR), 739588488);
    EXPECT_EQ(CubicleSleepTime::SeedFor(At(5, 14, 37), RI::MINUTE), 739588525);

    struct Case {
        RI interval;
        int minute;
        int offset; ///< above the HOUR seed
    };
    // HALFHOUR keeps minute 30 in its first half and moves on at 31, while QUARTERHOUR moves on
    // exactly at 15, 30 and 45. The DAY rows are 1400 below the hour seed because they leave out
    // the hour 14.
    const Case cases[] = {
        {RI::DAY, 0, -1400},       {RI::DAY, 59, -1400},      {RI::HOUR, 0, 0},          {RI::HOUR, 59, 0},
        {RI::HALFHOUR, 0, 0},      {RI::HALFHOUR, 30, 0},     {RI::HALFHOUR, 31, 30},    {RI::HALFHOUR, 59, 30},
        {RI::QUARTERHOUR, 0, 0},   {RI::QUARTERHOUR, 14, 0},  {RI::QUARTERHOUR, 15, 15}, {RI::QUARTERHOUR, 29, 15},
        {RI::QUARTERHOUR, 30, 30}, {RI::QUARTERHOUR, 44, 30}, {RI::QUARTERHOUR, 45, 45}, {RI::QUARTERHOUR, 59, 45},
        {RI::MINUTE, 0, 0},        {RI::MINUTE, 1, 1},        {RI::MINUTE, 59, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << static_cast<int>(c.interval) << " minute " << c.minute);
        EXPECT_EQ(CubicleSleepTime::SeedFor(At(5, 14, c.minute), c.interval), 739588488 + c.offset);
    }
    EXPECT_EQ(CubicleSleepTime::SeedFor(At(5, 14, 37), static_cast<RI>(7)), 0) << "unknown interval";
    // A later year lands on a negative seed: the sum is read back as signed.
    EXPECT_LT(CubicleSleepTime::SeedFor(DateTime(2042, 12, 31, 23, 59, 0), RI::MINUTE), 0);
}

// The index is added modulo 2^32. Plain int addition would overflow in the INT_MAX cases, which is
// undefined in C++, so the sum needs unsigned or wider arithmetic.
TEST(SleepSeed, IndexAddsWithWrap) {
    EXPECT_EQ(CubicleSleepTime::SeedAt(739588488, 0), 739588488);
    EXPECT_EQ(CubicleSleepTime::SeedAt(739588488, 3), 739588491);
    EXPECT_EQ(CubicleSleepTime::SeedAt(INT_MAX, 1), INT_MIN);
    EXPECT_EQ(CubicleSleepTime::SeedAt(INT_MAX - 1, 3), INT_MIN + 1);
    EXPECT_EQ(CubicleSleepTime::SeedAt(-1, 1), 0);
}

// Checks a six-entry list over 24 hours against the predicted first draws. Seeding once for the
// whole list would fail here, because one entry's outcome would shift with the draws made before
// it.
TEST_F(SleepTimeTest, PassRollsEachIndexFromItsOwnSeed) {
    std::vector<CubicleSleepTime*> list;
    for (int i = 0; i < 6; ++i)
        list.push_back(&MakeSleep("Visitor" + std::to_string(i), 50));
    // One entry with another interval shows that the seed comes from the object and not from the
    // list: at ten past, entry 2 uses the hour seed + 10 + 2, while entry 3 uses the hour seed +
    // 3.
    list[2]->rollInterval = RI::MINUTE;
    for (int hour = 0; hour < 24; ++hour) {
        engine::Clock::SetManual(At(5, hour, 10));
        Pass(list);
        for (std::size_t i = 0; i < list.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "hour " << hour << " index " << i);
            EXPECT_EQ(list[i]->gameObject().activeSelf(), PredictedByChance(*list[i], static_cast<int>(i)));
        }
    }
}

// Eight objects at 50 percent have 256 possible patterns, so a later hour seldom repeats the first
// by accident. Fixed dates give fixed seeds, so the result does not vary between runs.
TEST_F(SleepTimeTest, SameBucketSameOutcomeNextBucketMayDiffer) {
    std::vector<CubicleSleepTime*> list;
    for (int i = 0; i < 8; ++i)
        list.push_back(&MakeSleep("Visitor" + std::to_string(i), 50));
    auto outcome = [&] {
        Pass(list);
        std::vector<bool> shown;
        for (CubicleSleepTime* s : list)
            shown.push_back(s->gameObject().activeSelf());
        return shown;
    };
    engine::Clock::SetManual(At(5, 14, 0));
    const std::vector<bool> first = outcome();
    engine::Clock::SetManual(At(5, 14, 59));
    EXPECT_EQ(outcome(), first) << "same hour bucket";
    bool changed = false;
    for (int hour = 15; hour < 24 && !changed; ++hour) {
        engine::Clock::SetManual(At(5, hour, 0));
        changed = outcome() != first;
    }
    EXPECT_TRUE(changed) << "later buckets reroll";
}

// With hour buckets, 24 hours on 28 days give 672 different seeds per object. Zero percent would
// still pass on a draw of exactly 0, so the first assertion also says that none of these seeds
// draws it.
TEST_F(SleepTimeTest, ChanceBounds) {
    CubicleSleepTime& never = MakeSleep("Never", 0);
    CubicleSleepTime& always = MakeSleep("Always", 100);
    CubicleSleepTime& rare = MakeSleep("Rare", 1);
    int rareShown = 0;
    for (int hour = 0; hour < 24; ++hour) {
        for (int day = 1; day <= 28; ++day) {
            engine::Clock::SetManual(At(day, hour, 0));
            Pass({&never, &always, &rare});
            ASSERT_FALSE(never.gameObject().activeSelf());
            ASSERT_TRUE(always.gameObject().activeSelf());
            ASSERT_EQ(rare.gameObject().activeSelf(), PredictedByChance(rare, 2));
            rareShown += rare.gameObject().activeSelf() ? 1 : 0;
        }
    }
    EXPECT_GT(rareShown, 0);
    EXPECT_LT(rareShown, 30) << "about 1% of 672 rolls";
}

TEST_F(SleepTimeTest, TutorialBelowFiveHidesEverything) {
    SaveManager::save.tutorialProgress = 4;
    EXPECT_FALSE(RollOne(MakeSleep("Visitor")));
}

// A window holds from its start hour up to, but not including, its end hour, so 9 to 17 covers
// 9:00 through 16:59. An empty list sets no limit, and with several windows one match is enough.
TEST_F(SleepTimeTest, HourWindows) {
    struct Case {
        std::vector<CubicleSleepTime::Timing> timings;
        int hour;
        bool shown;
    };
    // In 22 to 2 no hour is both at least 22 and below 2. A span past midnight takes two windows,
    // 22 to 24 and 0 to 2.
    const Case cases[] = {
        {{}, 3, true},          {{{9, 17}}, 8, false},          {{{9, 17}}, 9, true},
        {{{9, 17}}, 16, true},  {{{9, 17}}, 17, false},         {{{0, 24}}, 23, true},
        {{{22, 2}}, 23, false}, // across midnight never holds
        {{{22, 2}}, 1, false},  {{{6, 8}, {18, 20}}, 19, true}, {{{6, 8}, {18, 20}}, 12, false},
    };
    CubicleSleepTime& s = MakeSleep("Visitor");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hour " << c.hour << ", " << c.timings.size() << " windows");
        s.timings = c.timings;
        engine::Clock::SetManual(At(5, c.hour, 0));
        EXPECT_EQ(RollOne(s), c.shown);
    }
}

// The two lists work in opposite ways: one matching activity is enough to hide the object, while
// the items have to be owned all together.
TEST_F(SleepTimeTest, HidingActivitiesAndRequiredItems) {
    engine::Resources::SetContentDir(NIBU_CONTENT_DIR);
    engine::Resources::LoadDataAssets(nullptr);
    constexpr int kApple = 2, kCake = 3;
    SaveManager::AddInventoryItem(kApple);

    CubicleSleepTime& s = MakeSleep("Visitor");
    s.activity = {3, 7};
    SaveManager::save.currentActivity = 7;
    EXPECT_FALSE(RollOne(s));
    SaveManager::save.currentActivity = 4;
    EXPECT_TRUE(RollOne(s));

    s.item = {0, kApple};
    EXPECT_TRUE(RollOne(s)) << "item 0 counts as owned";
    s.item = {kApple, kCake};
    EXPECT_FALSE(RollOne(s));
    SaveManager::AddInventoryItem(kCake);
    EXPECT_TRUE(RollOne(s));
}

// SaveActivity stamps the object's name with the current time, and rolls hide the object until
// retryMinutes have passed. Here a stamp at 14:37 hides it at 15:36 and lets it back at 15:37.
TEST_F(SleepTimeTest, LimitedTimeCoolDown) {
    CubicleSleepTime& s = MakeSleep("Balloon");
    s.limitedTime = true;
    s.retryMinutes = 60;
    EXPECT_TRUE(RollOne(s)) << "never stamped";
    s.SaveActivity();
    engine::Clock::Advance(TimeSpan::FromMinutes(59));
    EXPECT_FALSE(RollOne(s));
    EXPECT_TRUE(SaveManager::SaveSleepExists("Balloon"));
    // Exactly 60 minutes already counts as run out, and the same roll that shows the object
    // deletes the stamp.
    engine::Clock::Advance(TimeSpan::FromMinutes(1));
    EXPECT_TRUE(RollOne(s));
    EXPECT_FALSE(SaveManager::SaveSleepExists("Balloon")) << "the run-out stamp is removed";

    // A negative wait does not run out. The last roll removed the old stamp, so a new one is
    // needed before testing it.
    s.retryMinutes = -1;
    s.SaveActivity();
    engine::Clock::Advance(TimeSpan::FromDays(400));
    EXPECT_FALSE(RollOne(s)) << "once stamped, never back";
}

// Here the stamp means show, not hide. With chance 0 the object could not pass a normal roll, so
// seeing it proves that a running timed stamp skips the chance test.
TEST_F(SleepTimeTest, ReverseSleepShowsWhileStamped) {
    CubicleSleepTime& s = MakeSleep("Ghost", 0);
    s.reverseSleep = true;
    s.retryMinutes = 30;
    EXPECT_FALSE(RollOne(s)) << "no flag";
    SaveManager::SaveSleep("Ghost");
    engine::Clock::Advance(TimeSpan::FromMinutes(10));
    EXPECT_TRUE(RollOne(s)) << "shown without the chance test";
    // 10 + 20 minutes reach the limit of 30 exactly, so the stamp has run out and is deleted.
    engine::Clock::Advance(TimeSpan::FromMinutes(20));
    EXPECT_FALSE(RollOne(s));
    EXPECT_FALSE(SaveManager::SaveSleepExists("Ghost"));

    // Without retry minutes the flag only opens the door: the other tests still decide.
    s.retryMinutes = 0;
    SaveManager::SaveSleep("Ghost");
    EXPECT_FALSE(RollOne(s)) << "chance 0";
    s.percentage = 100;
    EXPECT_TRUE(RollOne(s));
    EXPECT_TRUE(SaveManager::SaveSleepExists("Ghost"));
}

TEST_F(SleepTimeTest, ShownObjectReplacesAndSuppressesItsStandIn) {
    CubicleSleepTime& visitor = MakeSleep("Visitor");
    CubicleSleepTime& standIn = MakeSleep("StandIn");
    engine::GameObject& companion = engine::GameObject::Create("Companion");
    visitor.additionalActiveObjects = {&companion};
    visitor.additionalInactiveObjects = {&standIn.gameObject()};

    Pass({&visitor, &standIn});
    EXPECT_TRUE(visitor.gameObject().activeSelf());
    EXPECT_TRUE(companion.activeSelf());
    EXPECT_FALSE(standIn.gameObject().activeSelf()) << "its own roll was skipped";
    EXPECT_TRUE(standIn.alreadyRolled);

    visitor.percentage = 0;
    Pass({&visitor, &standIn});
    EXPECT_FALSE(visitor.gameObject().activeSelf());
    EXPECT_FALSE(companion.activeSelf());
    EXPECT_TRUE(standIn.gameObject().activeSelf()) << "the pass cleared the mark and the hide showed it";

    visitor.forceInactiveOnly = true;
    standIn.gameObject().SetActive(false);
    Pass({&visitor});
    EXPECT_FALSE(standIn.gameObject().activeSelf());
}

/// A subclass that changes nothing: its shows and hides go through routines, where the base
/// class's are made at once.
class RoutedSleep : public CubicleSleepTime {};

TEST_F(SleepTimeTest, ShowsMadeAtOnceAgreeWithShowsMadeByRoutines) {
    struct Setup {
        const char* name;
        int percentage;
        bool reverseSleep;
        int retryMinutes;
        bool stamped;
        bool forceInactiveOnly;
    };
    const Setup setups[] = {
        {"Chance", 50, false, 0, false, false},           {"ChanceKeepsStandInAway", 50, false, 0, false, true},
        {"ReverseThenTested", 60, true, 0, true, false},  {"ReverseTimed", 100, true, 45, true, false},
        {"ReverseUnstamped", 100, true, 0, false, false},
    };
    // Each object, its stand-in and its companion.
    struct Trio {
        CubicleSleepTime* sleep;
        engine::GameObject* standIn;
        engine::GameObject* companion;
    };
    const auto dress = [](CubicleSleepTime& s, const Setup& setup) {
        s.percentage = setup.percentage;
        s.reverseSleep = setup.reverseSleep;
        s.retryMinutes = setup.retryMinutes;
        s.forceInactiveOnly = setup.forceInactiveOnly;
        // The clock moves 15 minutes per step, so each step falls in a new bucket and draws from a
        // new seed. The 40 steps run from 6:00 to 15:45.
        s.rollInterval = RI::QUARTERHOUR;
        engine::GameObject& standIn = engine::GameObject::Create(s.name() + "StandIn");
        engine::GameObject& companion = engine::GameObject::Create(s.name() + "Companion");
        s.additionalInactiveObjects = {&standIn};
        s.additionalActiveObjects = {&companion};
        // Pointers are kept because the two trios share their names, so a search by name could
        // find the wrong object.
        return Trio{&s, &standIn, &companion};
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.name);
        // Setups must not see each other's objects or flags, so the engine is reset and the clock,
        // the progress and the host are set up again.
        engine::Engine::Reset();
        engine::Clock::SetManual(At(5, 6, 0));
        SaveManager::save.tutorialProgress = 5;
        host_ = engine::GameObject::Create("Pass").AddComponent<PassHost>();

        // The same name for both, so they read the same flag.
        const Trio direct = dress(MakeSleep(setup.name), setup);
        const Trio routed = dress(*engine::GameObject::Create(setup.name).AddComponent<RoutedSleep>(), setup);
        if (setup.stamped) SaveManager::SaveSleep(setup.name);
        for (int step = 0; step < 40; ++step) {
            SCOPED_TRACE(step);
            // Each alone in its list, so both are seeded alike. A roll may remove a run-out flag:
            // the second roll gets the flag the first one saw.
            const CubicleSleepTime::SleepSave* flag = SaveManager::GetSleepSave(setup.name);
            // The time is copied because the pass may delete the flag that the pointer refers to.
            const std::optional<DateTime> stamp = flag ? std::optional<DateTime>(flag->timeDone) : std::nullopt;
            Pass({direct.sleep});
            const bool flagAfter = SaveManager::SaveSleepExists(setup.name);
            // In ReverseTimed the 45 minutes run out at 6:45, in the fourth step, and the direct
            // roll deletes the flag. The routed roll must meet the 6:00 stamp too; SaveSleep alone
            // would stamp 6:45 and make it look fresh.
            if (stamp && !flagAfter) {
                SaveManager::SaveSleep(setup.name);
                SaveManager::GetSleepSave(setup.name)->SetTimeDone(*stamp);
            }
            Pass({routed.sleep});
            EXPECT_EQ(SaveManager::SaveSleepExists(setup.name), flagAfter);
            EXPECT_EQ(direct.sleep->gameObject().activeSelf(), routed.sleep->gameObject().activeSelf());
            EXPECT_EQ(direct.standIn->activeSelf(), routed.standIn->activeSelf());
            EXPECT_EQ(direct.companion->activeSelf(), routed.companion->activeSelf());
            engine::Clock::Advance(TimeSpan::FromMinutes(15));
        }
    }
}

// The null entry comes first and the companion starts inactive, so an active companion proves that
// the loop went on past the null.
TEST_F(SleepTimeTest, MissingAdditionalObjectIsReportedAndSkipped) {
    CubicleSleepTime& s = MakeSleep("Visitor");
    engine::GameObject& companion = engine::GameObject::Create("Companion");
    companion.SetActive(false);
    s.additionalActiveObjects = {nullptr, &companion};
    engine::LogCapture log;
    EXPECT_TRUE(RollOne(s));
    EXPECT_TRUE(companion.activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Visitor"));
}

// A hide made by a roll also switches the companions off. Poof leaves them alone, so the companion
// stays active.
TEST_F(SleepTimeTest, PoofStampsAndHidesOnlyItself) {
    CubicleSleepTime& s = MakeSleep("Balloon");
    engine::GameObject& companion = engine::GameObject::Create("Companion");
    s.additionalActiveObjects = {&companion};
    s.Poof();
    EXPECT_FALSE(s.gameObject().activeSelf());
    EXPECT_TRUE(companion.activeSelf());
    ASSERT_NE(s.GetSleepSave(), nullptr);
    EXPECT_EQ(s.GetSleepSave()->timeDone, engine::Clock::Now());
}

// Builds the stall from JSON to check enums, lists and references. Sign is used before it is
// declared, so references must be resolved after the objects are made.
TEST_F(SleepTimeTest, SceneDataHoldsSleepTimesAndModifiers) {
    const auto doc = engine::ContentJson::parse(R"({"objects": [
      {"name": "Stall", "components": [
        {"type": "CubicleSleepTime", "fields": {"timings": [{"StartHour": 9, "EndHour": 17}], "rollInterval": "QUARTERHOUR",
          "percentage": 100, "additionalInactiveObjects": ["Sign"], "modifiers": ["Stall:ModifierLogicGate"]}},
        {"type": "ModifierLogicGate", "fields": {"sleepTime": "Stall", "gateType": "XOR", "modifiers": ["Stall:SpecificDayModifier"]}},
        {"type": "SpecificDayModifier", "fields": {"day": 5, "month": 3}}
      ]},
      {"name": "Sign", "active": false}
    ]})");
    std::vector<engine::ContentError> errors;
    ASSERT_TRUE(engine::ContentLoader::BuildScene(doc, "stall.json", errors, nullptr));
    for (const auto& e : errors)
        ADD_FAILURE() << e.ToString();
    engine::GameObject* stall = engine::GameObject::Find("Stall");
    ASSERT_NE(stall, nullptr);
    CubicleSleepTime* s = stall->GetComponent<CubicleSleepTime>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rollInterval, RI::QUARTERHOUR);
    // The sleep time lists the gate alone, so the day modifier acts on it through the gate. An XOR
    // over one input gives that input's value.
    ASSERT_EQ(s->modifiers.size(), 1u);
    EXPECT_TRUE(RollOne(*s)) << "5 March, 14:37, inside 9 to 17";
    engine::Clock::SetManual(At(6, 14, 37));
    EXPECT_FALSE(RollOne(*s)) << "the day modifier fails through the gate";
    // Sign is inactive in the data, so it is active here because the hide switched it on.
    EXPECT_TRUE(engine::GameObject::Find("Sign")->activeSelf());
}

/// A show that takes a frame, as a scene-loading sleep time's does.
class SlowShow : public CubicleSleepTime {
  public:
    int shown = 0;
    engine::Routine Active() override {
        co_await engine::NextFrame();
        gameObject().SetActive(true);
        ++shown;
    }
};

// The pass has to wait for a show that spans frames and then seed the next entry. Seeding earlier
// would let draws made during the wait change its outcome.
TEST_F(SleepTimeTest, PassWaitsForEachShowBeforeSeedingTheNext) {
    // A game manager on an inactive object cannot host: the show runs on the pass's host.
    engine::GameObject& asleep = engine::GameObject::Create("GameManager");
    asleep.SetActive(false);
    GameManager::instance.Claim(asleep.AddComponent<GameManager>());
    engine::GameObject& go = engine::GameObject::Create("Slow");
    SlowShow& slow = *go.AddComponent<SlowShow>();
    go.SetActive(false);
    CubicleSleepTime& next = MakeSleep("Next", 50);
    std::vector<engine::Ref<CubicleSleepTime>> refs{&slow, &next};
    const engine::RoutineHandle pass = host_->StartRoutine(CubicleSleepTime::RollList(refs));
    EXPECT_TRUE(pass.IsRunning());
    EXPECT_EQ(slow.shown, 0);
    // The limit of three ticks makes a stuck pass fail the next check and not hang the test.
    for (int i = 0; i < 3 && pass.IsRunning(); ++i)
        engine::Engine::Tick(0.02f);
    EXPECT_FALSE(pass.IsRunning());
    EXPECT_EQ(slow.shown, 1);
    EXPECT_TRUE(go.activeSelf());
    // Frames passed in between, yet the next roll drew from its own freshly seeded generator.
    EXPECT_EQ(next.gameObject().activeSelf(), PredictedByChance(next, 1));
    GameManager::instance.Clear();
}

// Durations are whole minutes rounded down: 119 seconds give 1. A stamp 30 seconds in the future
// gives -0.5 minutes, which floors to -1, where a cast to int would give 0.
TEST(SleepSave, DurationFloorsAndGoesNegative) {
    const DateTime stamp = At(5, 14, 0);
    const auto flag = CubicleSleepTime::SleepSave::Stamped("x", stamp);
    EXPECT_EQ(flag.SleepDuration(stamp.Add(TimeSpan::FromSeconds(119))), 1);
    EXPECT_EQ(flag.SleepDuration(stamp.Add(TimeSpan::FromMinutes(60))), 60);
    EXPECT_EQ(flag.SleepDuration(stamp.Subtract(TimeSpan::FromSeconds(30))), -1);
}

} // namespace
