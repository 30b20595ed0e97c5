// Sleep-time modifiers: one table over the plain tests, the order and short-circuit of a sleep
// time's list and of the logic gates (with a recording member), the group's admission over
// buckets, the toggle's weighted pick, and leaving the owner's list on destruction.

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "support/GameFixture.h"
#include "world/ActivitySleepModifier.h"
#include "world/ConditionModifier.h"
#include "world/CubicleSleepGroup.h"
#include "world/CubicleSleepTime.h"
#include "world/CubicleSleepToggle.h"
#include "world/DateRangeModifier.h"
#include "world/DayOfTheWeekModifier.h"
#include "world/DaysPlayedModifier.h"
#include "world/ItemSleepModifier.h"
#include "world/ModifierLogicGate.h"
#include "world/SessionCountModifier.h"
#include "world/SleepSaveModifier.h"
#include "world/SpecificDayModifier.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::DateTime;

// Thursday 5 March 2026, 14:37.
const DateTime kNow(2026, 3, 5, 14, 37, 0, 0, engine::DateTimeKind::Local);

/// A member with a fixed answer that records its evaluation.
class Fixed : public SleepTimeModifier {
  public:
    bool result = true;
    std::string label;
    // Points at the test's shared call log and doesn't own it; when it is null the check still
    // answers but leaves no record.
    std::vector<std::string>* calls = nullptr;
    // The label is pushed before the answer is given, so the log holds the evaluation order and
    // its length tells how many members were asked. The sleep time passed in plays no part.
    bool Check(CubicleSleepTime*) override {
        if (calls) calls->push_back(label);
        return result;
    }
};

// Runs the roll routine on an object that is not one of the sleep times being rolled, so switching
// those off doesn't touch the routine's host.
class PassHost : public engine::Behaviour {};

class SleepModifierTest : public gametest::GameFixture {
  protected:
    // Starts the clock at kNow, which gives the weekday, date range and specific day checks a
    // fixed day to answer for.
    SleepModifierTest() : GameFixture({.clock = kNow}) {}

    void SetUp() override {
        SaveManager::save.tutorialProgress = 5;
        host_ = engine::GameObject::Create("Pass").AddComponent<PassHost>();
    }

    static CubicleSleepTime& MakeSleep(const std::string& name) {
        return *engine::GameObject::Create(name).AddComponent<CubicleSleepTime>();
    }
    // Puts the modifier on the sleep time's own object and attaches it by hand, so it stands in
    // s.modifiers as soon as this returns.
    template <class T> static T& Add(CubicleSleepTime& s) {
        T& m = *s.gameObject().AddComponent<T>();
        m.AttachToOwner();
        return m;
    }
    // The member lives on an object of its own and is not attached to anything; it takes part only
    // once a test puts it in a sleep time's or a gate's list.
    Fixed& MakeFixed(bool result, const std::string& label) {
        Fixed& f = *engine::GameObject::Create(label).AddComponent<Fixed>();
        f.result = result;
        f.label = label;
        f.calls = &calls_;
        return f;
    }
    // The routine handle is dropped and no frames are run, so callers, which look at the results
    // right away, rely on the roll finishing within the start call.
    void Pass(const std::vector<CubicleSleepTime*>& list) {
        std::vector<engine::Ref<CubicleSleepTime>> refs(list.begin(), list.end());
        (void)host_->StartRoutine(CubicleSleepTime::RollList(refs));
    }

    PassHost* host_ = nullptr;
    std::vector<std::string> calls_;
};

TEST_F(SleepModifierTest, PlainModifiers) {
    struct Case {
        const char* name;
        // A function rather than a finished modifier, because each row must build its modifier
        // inside the loop, after the engine reset and on that row's own sleep time.
        std::function<SleepTimeModifier&(CubicleSleepTime&)> make;
        bool expected;
    };
    auto activity = [](ActivitySleepModifier::CheckType type) {
        return [type](CubicleSleepTime& s) -> SleepTimeModifier& {
            auto& m = Add<ActivitySleepModifier>(s);
            m.checkType = type;
            // The current activity is 9, the second entry, so a check that looked only at the
            // first would get the listed rows wrong.
            m.activityNums = {2, 9};
            return m;
        };
    };
    // The names are captured by value, since the returned function runs long after this call's
    // arguments are gone.
    auto flags = [](SleepSaveModifier::CheckType type, std::vector<std::string> names) {
        return [type, names](CubicleSleepTime& s) -> SleepTimeModifier& {
            auto& m = Add<SleepSaveModifier>(s);
            m.checkType = type;
            m.sleepSaves = names;
            return m;
        };
    };
    // Day comes before month: 5, 3 is 5 March, the fixture's today, and 5, 4 is 5 April, which
    // shows that the month counts as well as the day.
    auto specificDay = [](int day, int month, bool reverse) {
        return [=](CubicleSleepTime& s) -> SleepTimeModifier& {
            auto& m = Add<SpecificDayModifier>(s);
            m.day = day;
            m.month = month;
            m.ReverseCheck = reverse;
            return m;
        };
    };
    auto weekday = [](DayOfTheWeekModifier::Day day, bool reverse) {
        return [=](CubicleSleepTime& s) -> SleepTimeModifier& {
            auto& m = Add<DayOfTheWeekModifier>(s);
            m.DayOfTheWeek = day;
            m.ReverseCheck = reverse;
            return m;
        };
    };
    // The target is what the actual count, 0 in these rows, is held against. MORETHAN lets
    // equality through, since 0 against 0 passes while 0 against 1 fails.
    auto days = [](int target, DaysPlayedModifier::DaysCheckParam p) {
        return [=](CubicleSleepTime& s) -> SleepTimeModifier& {
            auto& m = Add<DaysPlayedModifier>(s);
            m.daysPlayed = target;
            m.checkParams = p;
            return m;
        };
    };
    // With no stored preference the count behaves as a number below 1: a target of 1 fails under
    // MORETHAN and passes under LESSTHAN.
    auto sessions = [](int target, SessionCountModifier::SessionCountCheck c) {
        return [=](CubicleSleepTime& s) -> SleepTimeModifier& {
            auto& m = Add<SessionCountModifier>(s);
            m.sessionCount = target;
            m.check = c;
            return m;
        };
    };
    // The switch has to be on for a range to hold at all: the March range passes with it and fails
    // without it on the same day.
    auto dates = [](std::vector<GameManager::DateRange> ranges, bool on) {
        return [=](CubicleSleepTime& s) -> SleepTimeModifier& {
            auto& m = Add<DateRangeModifier>(s);
            m.dateRanges = ranges;
            m.OnChina = on;
            return m;
        };
    };
    // Item 0 passes though the save holds no items, so reversing turns {0} into a failure. An
    // empty list passes when reversed.
    auto items = [](bool reverse, std::vector<int> list) {
        return [=](CubicleSleepTime& s) -> SleepTimeModifier& {
            auto& m = Add<ItemSleepModifier>(s);
            m.reverseMod = reverse;
            m.itemsRequired = list;
            return m;
        };
    };
    using AC = ActivitySleepModifier::CheckType;
    using SC = SleepSaveModifier::CheckType;
    using D = DayOfTheWeekModifier::Day;
    using DP = DaysPlayedModifier::DaysCheckParam;
    using SCC = SessionCountModifier::SessionCountCheck;
    // Each end is a day and a month, so this is 1 to 10 March and holds 5 March. The April range
    // misses it and is listed first in one row, to show that a later range can still match.
    const GameManager::DateRange march{{1, 3}, {10, 3}};
    const GameManager::DateRange april{{1, 4}, {10, 4}};
    // The state: current activity 9, flag "rain" set, no session count, no game manager, no items.
    const Case cases[] = {
        {"activity include, listed", activity(AC::INCLUDE), true},
        {"activity exclude, listed", activity(AC::EXCLUDE), false},
        {"activity other type", activity(static_cast<AC>(5)), true},
        {"flags include all set", flags(SC::INCLUDE, {"rain"}), true},
        {"flags include one missing", flags(SC::INCLUDE, {"rain", "snow"}), false},
        {"flags exclude one set", flags(SC::EXCLUDE, {"snow", "rain"}), false},
        {"flags exclude none set", flags(SC::EXCLUDE, {"snow"}), true},
        {"flags other type", flags(static_cast<SC>(3), {"snow"}), true},
        {"specific day today", specificDay(5, 3, false), true},
        {"specific day other month", specificDay(5, 4, false), false},
        {"specific day today reversed", specificDay(5, 3, true), false},
        {"weekday thursday", weekday(D::THURSDAY, false), true},
        {"weekday monday", weekday(D::MONDAY, false), false},
        {"weekday monday reversed", weekday(D::MONDAY, true), true},
        {"days played 0 more than 0", days(0, DP::MORETHAN), true},
        {"days played 0 more than 1", days(1, DP::MORETHAN), false},
        {"days played 0 less than 1", days(1, DP::LESSTHAN), true},
        {"sessions absent more than 1", sessions(1, SCC::MORETHAN), false},
        {"sessions absent less than 1", sessions(1, SCC::LESSTHAN), true},
        {"sessions other check", sessions(1, static_cast<SCC>(2)), true},
        {"date range holds", dates({april, march}, true), true},
        {"date range misses", dates({april}, true), false},
        {"date range empty", dates({}, true), false},
        {"date range switched off", dates({march}, false), false},
        {"items: item 0 counts as owned", items(false, {0}), true},
        {"items reversed: item 0 owned", items(true, {0}), false},
        {"items reversed, none listed", items(true, {}), true},
        {"condition list empty", [](CubicleSleepTime& s) -> SleepTimeModifier& { return Add<ConditionModifier>(s); }, true},
    };
    const engine::LogCapture quiet; // the weekday test logs at every check
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock, activity and flag are set after the reset, so every row meets the same state
        // whatever the row before it did.
        engine::Engine::Reset();
        engine::Clock::SetManual(kNow);
        SaveManager::save.currentActivity = 9;
        SaveManager::SaveSleep("rain");
        CubicleSleepTime& s = MakeSleep("Visitor");
        SleepTimeModifier& m = c.make(s);
        // The check is called directly, not through a roll, so neither the percentage nor another
        // modifier can affect the answer.
        EXPECT_EQ(m.Check(&s), c.expected);
        ASSERT_EQ(s.modifiers.size(), 1u) << "attached to its owner";
    }
}

TEST_F(SleepModifierTest, WeekdayLogsBothNumbers) {
    CubicleSleepTime& s = MakeSleep("Visitor");
    auto& m = Add<DayOfTheWeekModifier>(s);
    m.DayOfTheWeek = DayOfTheWeekModifier::Day::SATURDAY;
    // The capture must exist before the check, because the line is written while the check runs.
    engine::LogCapture log;
    EXPECT_FALSE(m.Check(&s));
    // Days count from Sunday as 0, so Saturday is 6 and the fixture's Thursday is 4.
    EXPECT_TRUE(log.Contains("SetDay = 6, Actual day = 4"));
}

TEST_F(SleepModifierTest, SessionCountReadsThePreference) {
    engine::Prefs::SetInt("sessionCount", 3);
    CubicleSleepTime& s = MakeSleep("Visitor");
    auto& m = Add<SessionCountModifier>(s);
    m.sessionCount = 3;
    // The check still has its default here, under which a stored 3 against a target of 3 passes.
    // LESSTHAN below is strict, so the same pair fails.
    EXPECT_TRUE(m.Check(&s));
    m.check = SessionCountModifier::SessionCountCheck::LESSTHAN;
    EXPECT_FALSE(m.Check(&s));
}

TEST_F(SleepModifierTest, FirstFailingModifierHidesAndStopsTheList) {
    CubicleSleepTime& s = MakeSleep("Visitor");
    // Members are put straight into the list, so their order is exactly a, b, c.
    s.modifiers = {&MakeFixed(true, "a"), &MakeFixed(false, "b"), &MakeFixed(true, "c")};
    Pass({&s});
    EXPECT_FALSE(s.gameObject().activeSelf());
    // The roll asks a, which passes, then b, which fails; c is never asked, although it would have
    // passed.
    EXPECT_EQ(calls_, (std::vector<std::string>{"a", "b"}));
}

TEST_F(SleepModifierTest, LogicGates) {
    using G = ModifierLogicGate::GateType;
    // OR stops at its first true member. XOR stops at the second true one, so {true, true, true}
    // ends after 2, while {false, true, false} must be read to the end. The NAND rows fit a stop
    // at the first true member after a false one: {false, true, true} ends after 2, {false, false,
    // true} needs 3. An empty list fails for these three gates, NAND included, and an unknown gate
    // type passes without asking its members.
    struct Case {
        G gate;
        std::vector<bool> members;
        bool expected;
        // How many members must have been asked, which exposes a gate that gets the right answer
        // but reads too far or stops too soon.
        std::size_t evaluated;
    };
    const Case cases[] = {
        {G::OR, {}, false, 0},
        {G::OR, {false, false}, false, 2},
        {G::OR, {false, true, true}, true, 2},
        {G::XOR, {}, false, 0},
        {G::XOR, {false, true, false}, true, 3},
        {G::XOR, {true, true, true}, false, 2},
        {G::XOR, {false, false}, false, 2},
        {G::NAND, {}, false, 0},
        {G::NAND, {true, true}, false, 2},
        {G::NAND, {true, false}, true, 2},
        {G::NAND, {false}, true, 1},
        {G::NAND, {false, true, true}, true, 2},
        {G::NAND, {false, false, true}, true, 3},
        {static_cast<G>(9), {false}, true, 0},
    };
    CubicleSleepTime& s = MakeSleep("Visitor");
    auto& gate = Add<ModifierLogicGate>(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gate " << static_cast<int>(c.gate) << ", " << c.members.size() << " members");
        // One gate serves all rows, so the call log and the member list are emptied first;
        // leftovers would spoil both the answer and the count.
        calls_.clear();
        gate.gateType = c.gate;
        gate.modifiers.clear();
        for (std::size_t i = 0; i < c.members.size(); ++i)
            gate.modifiers.emplace_back(&MakeFixed(c.members[i], "m" + std::to_string(i)));
        EXPECT_EQ(gate.Check(&s), c.expected);
        EXPECT_EQ(calls_.size(), c.evaluated);
    }
}

TEST_F(SleepModifierTest, GroupAdmitsAtMostItsLimitAcrossBuckets) {
    auto& group = *engine::GameObject::Create("Group").AddComponent<CubicleSleepGroup>();
    group.numToActive = 2;
    EXPECT_EQ(group.NumActive(), 0);
    std::vector<CubicleSleepTime*> list;
    for (const char* name : {"A", "B", "C"}) {
        CubicleSleepTime& s = MakeSleep(name);
        // The three sleep times share one group that sits on its own object, so the limit of 2
        // applies to them together.
        s.modifiers = {&group};
        list.push_back(&s);
    }
    engine::LogCapture log;
    // Rolled in list order: A and B take the two places, and C finds the group full at 2 of 2.
    Pass(list);
    EXPECT_TRUE(list[0]->gameObject().activeSelf());
    EXPECT_TRUE(list[1]->gameObject().activeSelf());
    EXPECT_FALSE(list[2]->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains("Adding: B"));
    EXPECT_TRUE(log.Contains("Over limit: C"));

    // Moves the time from 14:37 to 15:37. In the next pass A and B meet a group that is already
    // full and must get through as existing members, while C is still turned away.
    engine::Clock::Advance(engine::TimeSpan::FromHours(1));
    Pass(list);
    EXPECT_TRUE(list[0]->gameObject().activeSelf()) << "still a member";
    EXPECT_TRUE(list[1]->gameObject().activeSelf());
    EXPECT_FALSE(list[2]->gameObject().activeSelf());
    EXPECT_EQ(group.NumActive(), 2);

    // A member sent away by a later test of its own roll no longer counts at the next check.
    list[0]->percentage = 0;
    // In this single pass A goes inactive on its percentage of 0 before C is checked. By then only
    // B counts, so 1 of 2 leaves room and C is let in.
    Pass(list);
    EXPECT_FALSE(list[0]->gameObject().activeSelf());
    EXPECT_TRUE(list[1]->gameObject().activeSelf());
    EXPECT_TRUE(list[2]->gameObject().activeSelf());
}

TEST_F(SleepModifierTest, ToggleShowsExactlyTheDrawnEntry) {
    CubicleSleepTime& s = MakeSleep("Visitor");
    auto& toggle = Add<CubicleSleepToggle>(s);
    engine::GameObject* objs[3] = {&engine::GameObject::Create("T0"), &engine::GameObject::Create("T1"),
                                   &engine::GameObject::Create("T2")};
    // The chances 0, 5 and 5 make running totals of 0, 5 and 10, against which the draw is
    // compared.
    toggle.listOfSleeps = {{objs[0], 0, 0}, {objs[1], 5, 0}, {objs[2], 5, 0}};
    int seen[3] = {0, 0, 0};
    for (int seed = 0; seed < 200; ++seed) {
        engine::Random::InitState(seed);
        // Makes the toggle's draw ahead of it; the bound 11 is one above the total of 10. A draw
        // of 0 picks the first entry despite its chance of 0, 5 still picks the second and 6 picks
        // the third.
        const int a = engine::Random::Range(0, 11);
        const int expected = a == 0 ? 0 : a <= 5 ? 1 : 2;
        // Seeding again rewinds the generator, so the toggle draws the same number as the test did
        // instead of the next one.
        engine::Random::InitState(seed);
        EXPECT_TRUE(toggle.Check(&s));
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(objs[i]->activeSelf(), i == expected) << "seed " << seed << " draw " << a;
        ++seen[expected];
    }
    // After 200 checks the last total is still 0 + 5 + 5 = 10, so totals are not piled up from one
    // check to the next.
    EXPECT_EQ(toggle.listOfSleeps[2].weight, 10);
    // Proves that each of the three picks really came up; otherwise the loop could pass without
    // ever trying the zero-chance entry.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);

    // The scene-bound pick leaves the others as they are.
    for (engine::GameObject* o : objs)
        o->SetActive(true);
    // With all three switched on beforehand, any entry turned off by this pick would show,
    // whichever one is drawn.
    toggle.CheckForChance();
    EXPECT_TRUE(objs[0]->activeSelf() && objs[1]->activeSelf() && objs[2]->activeSelf());
}

TEST_F(SleepModifierTest, DestroyedModifierLeavesItsOwnersList) {
    CubicleSleepTime& s = MakeSleep("Visitor");
    auto& first = Add<ItemSleepModifier>(s);
    auto& second = Add<SpecificDayModifier>(s);
    // Add has already attached it, so this is the second attach and must not create a duplicate
    // entry.
    first.AttachToOwner();
    ASSERT_EQ(s.modifiers.size(), 2u) << "attaching twice adds once";
    // Destroys at once, so the list can be checked on the next line; the reference first must not
    // be used after this.
    engine::Object::DestroyImmediate(&first);
    ASSERT_EQ(s.modifiers.size(), 1u);
    // The survivor is compared by identity: the entry taken out was the destroyed modifier's, and
    // the second one moved up to index 0.
    EXPECT_EQ(s.modifiers[0].Get(), &second);
    engine::Object::DestroyImmediate(&second);
    EXPECT_TRUE(s.modifiers.empty());
}

} // namespace
