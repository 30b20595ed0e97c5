// The activity scheduler on a small main scene (tests/core/SchedulerFixture.h): day and night, when
// an activity is over, the queue and its mappings, the carried-over clock, the draw and its failure,
// the special numbers of SetActivity, one load at a time, and the sleep-time pass with its seeds.

#include "SchedulerFixture.h"
#include "platform/Routine.h"
#include "platform/Sprite.h"
#include "platform/UI.h"
#include "services/publisher/AdManagerChinese.h"
#include "story/Dialogue.h"
#include "story/DiaryPage.h"
#include "ui/DailyIndicator.h"
#include "ui/UIController.h"
#include "ui/UIWorldItem.h"
#include "world/CubicleSleepTime.h"
#include "world/SceneData.h"
#include "world/SubsceneData.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

/// A daily prize that is due: help seen, the last claim three days back; the offer presets the
/// track, which starts unset.
DailyIndicator& DuePrize(GameManager& g) {
    DailyIndicator* track = g.gameObject().AddComponent<DailyIndicator>();
    g.dailyIndicator = track;
    SaveManager::save.helpViewed = true;
    SaveManager::save.GameStartTime = GameManager::CurrentTime() - engine::TimeSpan::FromDays(3);
    return *track;
}

} // namespace

namespace schedtest {
namespace {

using engine::DateTime;
using Interval = CubicleSleepTime::RollInterval;
using Timing = CubicleSleepTime::Timing;

// ---- seeing the sleep-time pass ----

/// One roll as a probe saw it at its start.
struct Roll {
    std::string name;
    engine::RandomState state; ///< the global generator right after the pass seeded it
    bool alreadyRolled;
};

// One list shared by the probes and the tests, in the order the rolls began, so an index into it
// is the position of a roll in the pass. It is static and outlives an engine reset, so tests that
// rebuild the world in a loop and count rolls have to clear it between rows.
std::vector<Roll>& Rolls() {
    static std::vector<Roll> rolls;
    return rolls;
}

/// A sleep time whose roll only records how the generator was seeded for it; it draws nothing, so
/// whatever the pass does to the generator afterwards shows too.
class SeedProbe : public CubicleSleepTime {
  public:
    // Copies the generator state before anything else can draw from it. The co_return makes the
    // body a coroutine that ends without a wait, so the roll itself takes no frames and leaves the
    // generator as it was seeded.
    engine::Routine RollSleep() override {
        Rolls().push_back({name(), engine::Random::State(), alreadyRolled});
        co_return;
    }
};

// Makes an object with one probe on it. The object is switched off before the component is added,
// so a probe asked for as inactive is never on an active object, not even for a moment.
SeedProbe* Probe(const std::string& name, Interval interval, engine::GameObject* parent = nullptr, bool active = true) {
    engine::GameObject& go = engine::GameObject::Create(name, parent);
    if (!active) go.SetActive(false);
    auto* probe = go.AddComponent<SeedProbe>();
    probe->rollInterval = interval;
    return probe;
}

/// The generator state the pass must set for the index-th object of a list.
engine::RandomState Seeded(Interval interval, int index) {
    // Goes through the same two steps as the pass: the clock and the interval give the seed of the
    // time bucket, then the index moves it on for one object. The clock is read when this is
    // called, so it has to stand in the same bucket as during the pass being checked.
    return engine::Random::StateForSeed(
        CubicleSleepTime::SeedAt(CubicleSleepTime::SeedFor(engine::Clock::Now(), interval), index));
}

// Adds the roll record and a way to run one pass to the scheduler's scene. The record is emptied
// on both sides of a test because it belongs to the process and not to the engine.
class SchedulerTest : public SchedulerFixture {
  protected:
    void SetUp() override {
        SchedulerFixture::SetUp();
        Rolls().clear();
    }
    void TearDown() override {
        Rolls().clear();
        SchedulerFixture::TearDown();
    }

    /// Starts the game manager's sleep-time pass and lets it finish; true when onEnd ran.
    bool Pass() {
        bool ended = false;
        gm().StartRoutine(gm().RollSleepTimes([&ended] { ended = true; }));
        // Stops at the first frame after the end action has run. A pass that finishes without
        // calling it uses up all 120 frames, two seconds of engine time, and gives false; that is
        // how a pass refused before the first scene load is told apart.
        for (int frame = 0; frame < 120 && !ended; ++frame)
            Frames(1);
        return ended;
    }

    // Counts error lines whose whole text equals the given one, so a longer message that merely
    // contains it adds nothing. The count lets a test tell one report from a repeated one.
    static int ErrorLines(const engine::LogCapture& log, std::string_view text) {
        int n = 0;
        for (const engine::LogEntry& e : log.Entries())
            n += e.level == engine::LogLevel::Error && e.text == text ? 1 : 0;
        return n;
    }
};

// ---- day and night ----

TEST_F(SchedulerTest, NightIsBeforeSevenAndAfterEighteenAndTintsTheSharedMaterial) {
    GameManager& g = Build();
    engine::SpriteRenderer* sprite = engine::GameObject::Create("Tree").AddComponent<engine::SpriteRenderer>();
    sprite->sharedMaterial = g.nightMat;
    const engine::Color night{0.49f, 0.545f, 0.596f, 1.f};

    struct Case {
        int hour, minute;
        bool night;
    };
    // The rows sit on both sides of each edge. 6:59 is still night and 7:00 is day; 18:59 is still
    // day, since the hour 18 belongs to it, and 19:00 is night.
    const Case cases[] = {{0, 0, true},    {6, 59, true}, {7, 0, false}, {12, 0, false},
                          {18, 59, false}, {19, 0, true}, {23, 59, true}};
    for (const bool fromNight : {false, true}) { // from either look, so a missed write shows
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute) +
                         (fromNight ? " after a night" : " after a day"));
            At(2026, 6, 15, fromNight ? 2 : 12, 0);
            g.CheckTime();
            At(2026, 6, 15, c.hour, c.minute);
            g.CheckTime();
            EXPECT_EQ(g._cycle, c.night ? GameManager::Cycle::Night : GameManager::Cycle::Day);
            const engine::Color expected = c.night ? night : engine::Color::white();
            // The colour is read back through the material's path, not through the manager, and
            // then once more through a sprite that uses the material. Both have to agree, because
            // the tint is written once for everything that shares it.
            const engine::Color tint = engine::Material::Shared(g.nightMat.path).color;
            EXPECT_FLOAT_EQ(tint.r, expected.r);
            EXPECT_FLOAT_EQ(tint.g, expected.g);
            EXPECT_FLOAT_EQ(tint.b, expected.b);
            EXPECT_FLOAT_EQ(tint.a, 1.f);
            EXPECT_FLOAT_EQ(sprite->TintedColor().b, expected.b) << "every sprite of the material takes it";
        }
    }
}

TEST_F(SchedulerTest, DaysPlayedCountsWholeDaysFromTheFirstDiaryEntry) {
    GameManager& g = Build();
    g.daysPlayed = 7;
    // Makes the diary list present but empty, which is a different state from having no list.
    // Neither holds a first entry to count from, so the 7 set above has to survive.
    SaveManager::save.diarySaves.emplace();
    g.CheckTime();
    EXPECT_EQ(g.daysPlayed, 7) << "no entry: left as it was";

    DiaryPage::DiarySave first;
    first.dateAchieved = Now().AddHours(-71.5);
    DiaryPage::DiarySave later;
    later.dateAchieved = Now().AddDays(-30); // only the first entry counts
    SaveManager::save.diarySaves->push_back(first);
    SaveManager::save.diarySaves->push_back(later);
    g.CheckTime();
    EXPECT_EQ(g.daysPlayed, 2) << "2.98 days truncate";
    // 71.5 hours plus this half hour is exactly 72, so the third day counts from the moment it is
    // complete.
    engine::Clock::Advance(engine::TimeSpan::FromMinutes(30));
    g.CheckTime();
    EXPECT_EQ(g.daysPlayed, 3);
}

// ---- when an activity is over ----

TEST_F(SchedulerTest, ActivityOverByMinutesOrByAClosedWindow) {
    GameManager& g = Build();
    struct Case {
        const char* name;
        int duration;
        double minutesAgo;
        bool endIfOverTiming;
        std::vector<Timing> timings;
        int hour, minute;
        bool over;
        bool restamped;     ///< the start stamp becomes now
        const char* logged; ///< the "Minutes in activity" line, null when none is written
    };
    // Elapsed minutes equal to the duration are enough: 60.0 of 60 is over, 59.9 is not. A
    // window's end hour is already outside it, so 8-12 closes at 12:00, and it matters only with
    // endIfOverTiming. With a duration of -1 neither rule applies and no line is logged. Negative
    // minutes move the start stamp to now, except with endIfOverTiming, where the window alone
    // decides and the stamp stays.
    const Case cases[] = {
        {"59.9 of 60 minutes", 60, 59.9, false, {}, 10, 0, false, false, "Minutes in activity: 59.9"},
        {"60.0 of 60 minutes", 60, 60.0, false, {}, 10, 0, true, false, "Minutes in activity: 60"},
        {"no duration, days later", -1, 3 * 24 * 60, false, {}, 10, 0, false, false, nullptr},
        {"no duration, window closed, endIfOverTiming", -1, 10, true, {{8, 12}}, 13, 0, false, false, nullptr},
        {"window 8-12 at 12:00, minutes left", 600, 120, true, {{8, 12}}, 12, 0, true, false, "Minutes in activity: 120"},
        {"window 8-12 at 11:59", 600, 119, true, {{8, 12}}, 11, 59, false, false, "Minutes in activity: 119"},
        {"window closed without endIfOverTiming", 600, 120, false, {{8, 12}}, 12, 0, false, false, "Minutes in activity: 120"},
        {"clock set back", 60, -30, false, {}, 10, 0, false, true, "Minutes in activity: -30"},
        {"clock set back, endIfOverTiming, window open",
         60,
         -30,
         true,
         {{8, 12}},
         10,
         0,
         false,
         false,
         "Minutes in activity: -30"},
        {"clock set back, endIfOverTiming, window closed",
         60,
         -30,
         true,
         {{8, 12}},
         13,
         0,
         true,
         false,
         "Minutes in activity: -30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        At(2026, 6, 15, c.hour, c.minute);
        Activity& a = g.activities[5];
        a._activitiesTime = c.duration;
        a.endIfOverTiming = c.endIfOverTiming;
        a.timings = c.timings;
        Current(5, c.minutesAgo);
        // Taken after Current has written the stamp, so the check below can tell an untouched
        // stamp from one moved to now. The manual clock makes both comparisons exact.
        const DateTime start = SaveManager::save.activityStartTime;
        // A mark that differs from the float form of the dates used here, so any write to the
        // mirror would show. It is exactly representable as a float, which makes the plain
        // equality below reliable.
        SaveManager::save.activityStartOA = 1234.5f;

        engine::LogCapture log;
        EXPECT_EQ(g.ActivityOver(), c.over);
        EXPECT_EQ(SaveManager::save.activityStartTime, c.restamped ? Now() : start);
        EXPECT_EQ(SaveManager::save.activityStartOA, 1234.5f) << "the mirror is left as it was";
        if (c.logged) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Info, c.logged));
        } else {
            // Searches for the opening words alone, so a line with any number of minutes would
            // count as written.
            EXPECT_FALSE(log.Contains("Minutes in activity: "));
        }
    }
}

TEST_F(SchedulerTest, ClockSetBackRestartsTheMinutesFromNow) {
    GameManager& g = Build();
    g.activities[5]._activitiesTime = 60;
    Current(5, 0);
    // The elapsed time is now -60 minutes, and the check moves the start to 9:00. From there 9:59
    // gives 59 minutes and 10:00 gives 60. Counted from the old start, 10:00 would give 0 and the
    // activity would run an hour too long.
    At(2026, 6, 15, 9, 0); // an hour before the start
    EXPECT_FALSE(g.ActivityOver());
    At(2026, 6, 15, 9, 59);
    EXPECT_FALSE(g.ActivityOver());
    At(2026, 6, 15, 10, 0);
    EXPECT_TRUE(g.ActivityOver()) << "60 minutes from 9:00, not from the old start at 10:00";
}

TEST_F(SchedulerTest, MinutesLeftTruncatesAndKeepsTheSignBelowAnHour) {
    GameManager& g = Build();
    struct Case {
        int duration;
        double minutesAgo;
        int total, belowHour;
    };
    // The elapsed minutes are cut to whole ones before the subtraction: 30.9 becomes 30, and 150 -
    // 30 is 120, where cutting the difference of 119.1 would give 119. The second figure is the
    // remainder by 60 with its sign kept, so 61 gives 1 and -140 gives -20. A duration of -1 goes
    // through the same sum: -1 - 10 is -11.
    const Case cases[] = {
        {150, 30.9, 120, 0}, {150, 89, 61, 1}, {60, 59.99, 1, 1}, {-1, 10, -11, -11}, {60, 200, -140, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.duration) + " minutes, " + std::to_string(c.minutesAgo) + " ago");
        g.activities[5]._activitiesTime = c.duration;
        Current(5, c.minutesAgo);
        EXPECT_EQ(g.MinutesLeftInActivity(true), c.total);
        EXPECT_EQ(g.MinutesLeftInActivity(false), c.belowHour);
    }
}

// ---- the checks ----

TEST_F(SchedulerTest, ChecksWaitForAFadeOrAVideo) {
    struct Case {
        const char* name;
        Blackout::FadeStatus fade;
        bool video;
        bool runs;
    };
    const Case cases[] = {
        {"fading to black", Blackout::FadeStatus::FadeToBlack, false, false},
        {"fading to white", Blackout::FadeStatus::FadeToWhite, false, false},
        {"a video plays", Blackout::FadeStatus::White, true, false},
        {"black, not fading", Blackout::FadeStatus::Black, false, true},
        {"clear", Blackout::FadeStatus::White, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entry 7 is the one entry the draw may take, so if the checks run the outcome is certain.
        // Everything below is set after the rebuild because the rebuild resets the engine and
        // makes a new manager.
        GameManager& g = Rebuild([](GameManager& built) {
            MakeDrawable(built.activities[7]);
            built.activities[5]._activitiesTime = 30;
        });
        auto* ads = engine::GameObject::Create("Ads").AddComponent<AdManagerChinese>();
        ads->videoclosed = !c.video; // an advert panel is up
        Watch(5);
        Watch(7);
        At(2026, 6, 15, 22, 0);
        // Puts the cycle deliberately out of step with the clock, which says 22:00. If the checks
        // run they must turn it to Night, so this one field shows whether the day and night step
        // was reached, apart from the change of activity.
        g._cycle = GameManager::Cycle::Day;
        Current(5, 12 * 60);
        // Sets the status without starting a fade, so nothing is under way that would finish by
        // itself, and the checks see exactly the state named in the row.
        fade().fadeStatus = c.fade;

        g.RunChecks();
        // From a clear screen the new activity shows once the fade is black.
        if (c.fade == Blackout::FadeStatus::White && !c.video) Frames(kFadeFrames);
        EXPECT_EQ(g._cycle, c.runs ? GameManager::Cycle::Night : GameManager::Cycle::Day);
        EXPECT_EQ(SaveManager::save.currentActivity, c.runs ? 7 : 5);
        EXPECT_EQ(events_, c.runs ? (std::vector<std::string>{"end 5", "start 7"}) : std::vector<std::string>{});
    }
}

TEST_F(SchedulerTest, ChecksOnAnActivityNotOverReRollTheWorldWithoutFadingIn) {
    GameManager& g = Build();
    // The current activity is 0, a filler with a duration of -1, so it is not over and the checks
    // go on to the sleep times instead of changing the activity.
    g.sleepTimes = {Probe("Bed", Interval::HOUR)};
    // Set by hand in place of a location scene load. While it is false the pass ends before its
    // first roll.
    g.gameInit = true;
    fade().fadeStatus = Blackout::FadeStatus::Black;
    g.RunChecks();
    Frames(5);
    ASSERT_EQ(Rolls().size(), 1u) << "the world follows the new time bucket";
    EXPECT_EQ(Rolls()[0].state, Seeded(Interval::HOUR, 0));
    EXPECT_EQ(SaveManager::save.currentActivity, 0);
    EXPECT_EQ(fade().fadeStatus, Blackout::FadeStatus::Black) << "this pass has no end action";
}

TEST_F(SchedulerTest, ThreeDaysAwayMakeOneChange) {
    // Queued: the next in the chain runs, not the ones the absence skipped.
    GameManager& g = Build([](GameManager& built) {
        for (int n : {5, 6, 8})
            built.activities[static_cast<std::size_t>(n)]._activitiesTime = 60;
        built.activities[5].nextActivity = 6;
        built.activities[6].nextActivity = 8;
    });
    for (int n : {5, 6, 8})
        Watch(n);
    // Build leaves the screen black, so this shows entry 5 within the call, and showing it copies
    // its nextActivity, 6, into the save's queue. The chain is then 5, 6, 8, each 60 minutes long.
    g.SetActivity(5, true, true);
    ASSERT_EQ(SaveManager::save.NextActivity, 6);
    events_.clear();
    // Three days are 4320 minutes, room for 72 activities of 60 minutes. The checks still make one
    // change and stamp the new activity with now, so a second run at the same clock sees 0 minutes
    // and leaves it alone.
    engine::Clock::Advance(engine::TimeSpan::FromDays(3));
    g.RunChecks();
    EXPECT_EQ(events_, (std::vector<std::string>{"end 5", "start 6"}));
    EXPECT_EQ(SaveManager::save.currentActivity, 6);
    EXPECT_EQ(SaveManager::save.activityStartTime, Now());
    EXPECT_EQ(SaveManager::save.NextActivity, 8);
    g.RunChecks();
    EXPECT_EQ(events_.size(), 2u) << "the new activity has just begun";

    // Nothing queued: one draw.
    g.activities[6].nextActivity = 0;
    MakeDrawable(g.activities[7]);
    MakeDrawable(g.activities[9]);
    Watch(7);
    Watch(9);
    // Showing 6 queued 8, and that has to go or the queue would be used before any draw. Entry 8
    // has a duration but is still marked nonrollable, so the draw is left with 7 and 9.
    SaveManager::save.NextActivity = 0;
    events_.clear();
    engine::Clock::Advance(engine::TimeSpan::FromDays(3));
    g.RunChecks();
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[0], "end 6");
    EXPECT_TRUE(events_[1] == "start 7" || events_[1] == "start 9") << events_[1];
    g.RunChecks();
    EXPECT_EQ(events_.size(), 2u);
}

// ---- the queue ----

TEST_F(SchedulerTest, QueuedActivityRunsWithItsMappings) {
    struct Case {
        const char* name;
        int queued;
        bool gasCan;     ///< item 71
        bool stolenGas2; ///< the named flag
        int runs;
    };
    // Each mapping looks at its own condition: 187 becomes 192 with item 71 in the inventory, and
    // 259 becomes 260 with the named flag. The crossed rows give each number the other's condition
    // and expect no change, and 12 keeps its number with both set.
    const Case cases[] = {
        {"187 without the gas can", 187, false, false, 187}, {"187 with the gas can", 187, true, false, 192},
        {"187 with the flag only", 187, false, true, 187},   {"259 without the flag", 259, false, false, 259},
        {"259 with the flag", 259, false, true, 260},        {"259 with the gas can only", 259, true, false, 259},
        {"an ordinary number", 12, true, true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& g = Rebuild([](GameManager& built) { built.activities[5]._activitiesTime = 30; });
        GameManager::Characters poma;
        poma.name = "Poma";
        GameManager::Characters ziro;
        ziro.name = "Ziro";
        g._Characters = {poma, ziro};
        if (c.gasCan) SaveManager::AddInventoryItem(71);
        if (c.stolenGas2) SaveManager::SaveSleep("StolenGas2");
        Watch(5);
        // Listens on the number that should run. If a mapping were missed, the queued number would
        // start without a listener and the list would hold just \"end 5\".
        Watch(c.runs);
        Current(5, 45, c.queued);

        engine::LogCapture log;
        g.NewActivity();
        // The line names the number as it stood in the queue, before the mapping, so 187 with the
        // gas can logs 187 although 192 starts.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Running queued activity: " + std::to_string(c.queued)));
        EXPECT_EQ(SaveManager::save.currentActivity, c.runs);
        EXPECT_EQ(SaveManager::save.activityStartTime, Now());
        EXPECT_EQ(SaveManager::save.NextActivity, 0);
        EXPECT_EQ(events_, (std::vector<std::string>{"end 5", "start " + std::to_string(c.runs)}));
        for (const GameManager::Characters& character : g._Characters)
            EXPECT_TRUE(character._lastTalk) << character.name << ": ordinary conversations are offered again";
    }
}

TEST_F(SchedulerTest, ShownActivityKeepsTheFollowUpItQueued) {
    GameManager& g = Build([](GameManager& built) {
        for (int n : {5, 6, 8})
            built.activities[static_cast<std::size_t>(n)]._activitiesTime = 30;
        built.activities[6].nextActivity = 8;
    });
    Current(5, 40, 6);
    // The queue has to be emptied before the activity is shown, because showing 6 writes its own
    // follow-up, 8, into the same field. Clearing it afterwards would break the chain at this
    // point.
    g.NewActivity();
    EXPECT_EQ(SaveManager::save.currentActivity, 6);
    EXPECT_EQ(SaveManager::save.NextActivity, 8) << "the queue written by showing 6 survives";

    engine::Clock::Advance(engine::TimeSpan::FromMinutes(30));
    g.RunChecks();
    EXPECT_EQ(SaveManager::save.currentActivity, 8) << "the chain goes on";
    EXPECT_EQ(SaveManager::save.NextActivity, 0);

    // A show that stops before it writes the queue (no live object, no template) leaves the
    // consumed queue cleared.
    g.activities[6]._activities = {};
    g.activities[6].activityName = "NoSuchActivityTemplate";
    // Entry 6 still names 8 as its follow-up, but the show fails before that is written. The queue
    // must then hold 0: neither the 6 that was just consumed, which would run again, nor the 8
    // that was not reached.
    Current(5, 40, 6);
    engine::LogCapture log;
    g.NewActivity();
    EXPECT_EQ(SaveManager::save.currentActivity, 6);
    EXPECT_EQ(SaveManager::save.NextActivity, 0);
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(SchedulerTest, CarriedOverClockRunsOnOrPassesTheQueuedActivityOver) {
    struct Case {
        const char* name;
        double minutesAgo; ///< of the carrying activity, 30 minutes long
        int queued;
        bool gasCan;
        bool carry; ///< the carrying activity asks to carry its clock over
        int runs;
        bool keepsOldStart;
        std::vector<std::string> events;
    };
    // What counts is the time past the carrying activity's 30 minutes, compared with the queued
    // entry's duration. 50 - 30 is 20, less than 60, so 6 runs; 90 - 30 is 60, not less, so 6
    // starts and ends at once and a draw follows. In the mapped row 20 is within the 60 of entry
    // 187 but would be past the 10 of entry 192.
    const Case cases[] = {
        {"20 minutes over, 60 to go", 50, 6, false, true, 6, true, {"end 5", "start 6"}},
        {"59.9 minutes over, just short of 60", 89.9, 6, false, true, 6, true, {"end 5", "start 6"}},
        {"60 minutes over: passed over", 90, 6, false, true, 7, false, {"end 5", "start 6", "end 6", "start 7"}},
        // The queued number decides, before its mapping: 187 lasts 60, its stand-in 192 only 10.
        {"mapped: the queued entry's minutes count", 50, 187, true, true, 192, true, {"end 5", "start 192"}},
        {"no carry-over", 500, 6, false, false, 6, false, {"end 5", "start 6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& g = Rebuild([&c](GameManager& built) {
            built.activities[5]._activitiesTime = 30;
            built.activities[5].carryOverTimeToNext = c.carry;
            built.activities[6]._activitiesTime = 60;
            built.activities[187]._activitiesTime = 60;
            built.activities[192]._activitiesTime = 10;
            MakeDrawable(built.activities[7]);
        });
        if (c.gasCan) SaveManager::AddInventoryItem(71);
        for (int n : {5, 6, 7, 192})
            Watch(n);
        Current(5, c.minutesAgo, c.queued);
        // A carried clock keeps this very stamp and does not move it on by the 30 minutes. In the
        // first row entry 6 therefore begins with 50 minutes already counted, not 20, and 10 more
        // complete its 60.
        const DateTime oldStart = SaveManager::save.activityStartTime;

        g.NewActivity();
        EXPECT_EQ(SaveManager::save.currentActivity, c.runs);
        EXPECT_EQ(events_, c.events);
        EXPECT_EQ(SaveManager::save.activityStartTime, c.keepsOldStart ? oldStart : Now());
        // After a carry-over the two stamps differ on purpose: activityStartTime may lie in the
        // past, while this one is written with the time of the change.
        EXPECT_EQ(SaveManager::save.activityStartOA, Now().ToOADateFloat()) << "the mirror keeps the time of the change";
        EXPECT_EQ(SaveManager::save.NextActivity, 0);
    }
}

// ---- the draw ----

TEST_F(SchedulerTest, NoEligibleActivityKeepsTheOverOneAndLogsTheClockAndLocation) {
    // The other entries are fillers marked nonrollable, and so is 5 itself, so the draw has
    // nothing to take whatever the clock and the location say.
    GameManager& g = Build([](GameManager& built) { built.activities[5]._activitiesTime = 60; });
    Watch(5);
    At(2026, 6, 15, 9, 5);
    SaveManager::save.location = GameManager::Location::Forest;
    Current(5, 120);
    const DateTime start = SaveManager::save.activityStartTime;

    engine::LogCapture log;
    g.RunChecks();
    // The hour and the minute are written without padding, so 9:05 appears as 9:5. Code that
    // searches the log for this line has to expect that form.
    EXPECT_EQ(ErrorLines(log, "No activity to run at 9:5 at Forest"), 1);
    EXPECT_EQ(SaveManager::save.currentActivity, 5);
    EXPECT_EQ(SaveManager::save.activityStartTime, start);

    // The stamp was not moved, so 5 is still over. Each run of the checks therefore fires its end
    // event again, and listeners on that event have to bear repeated calls while no activity can
    // be drawn.
    g.RunChecks();
    EXPECT_EQ(ErrorLines(log, "No activity to run at 9:5 at Forest"), 2) << "still over: ended and drawn again";
    EXPECT_EQ(events_, (std::vector<std::string>{"end 5", "end 5"}));
}

TEST_F(SchedulerTest, AStoredActivityOutsideTheTableIsOverAndGivesWayToADraw) {
    GameManager& g = Build([](GameManager& built) { MakeDrawable(built.activities[7]); });
    // One number above the 261 entries and one below zero, since either would index outside the
    // table. Entry 7 is the sole drawable one, so the draw has a certain result.
    for (const int stored : {99999, -3}) {
        SCOPED_TRACE(stored);
        SaveManager::save.currentActivity = stored;
        SaveManager::save.NextActivity = 0;
        engine::LogCapture log;
        g.RunChecks();
        EXPECT_EQ(SaveManager::save.currentActivity, 7);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The save's current activity " + std::to_string(stored) +
                                                              " is not in the activity table (261 entries)"));
    }
}

TEST_F(SchedulerTest, AStoredLocationOutsideTheEnumCountsAsHomeInTheChecks) {
    // Over, with the stay run out: the travel step would look for the leave routine of the location.
    GameManager& g = Build([](GameManager& built) {
        MakeDrawable(built.activities[7]);
        built.activities[5]._activitiesTime = 30;
    });
    for (const int stored : {6, 99, -1}) {
        SCOPED_TRACE(stored);
        SaveManager::save.location = static_cast<GameManager::Location>(stored);
        // Build leaves the travel time at -1. With 0 the stay is over, which takes the checks into
        // the travel step, where an unknown location would otherwise be looked up.
        g.SetTravelTime(0);
        Current(5, 60);
        engine::LogCapture log;
        EXPECT_NO_THROW(g.RunChecks());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The save's location " + std::to_string(stored) +
                                                              " is not a GameManager.Location; it counts as MushroomVillage"));
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Leave parameters don't exist!"));
        EXPECT_EQ(SaveManager::save.location, GameManager::Location::MushroomVillage) << "the next save stores home";
        // Entry 7 lies in MushroomVillage, so drawing it shows that the location was already
        // corrected when the draw compared it, and not merely at the end of the checks.
        EXPECT_EQ(SaveManager::save.currentActivity, 7) << "drawn at home";
    }
}

TEST_F(SchedulerTest, AStoredLocationOutsideTheEnumIsNamedAtEveryStart) {
    Build();
    SaveManager::save.tutorialProgress = 5; // the tutorial writes nothing to storage
    SaveManager::save.location = static_cast<GameManager::Location>(9);
    SaveManager::SaveGame(false);
    ASSERT_TRUE(SaveManager::BinarySaveExists());

    engine::LogCapture log;
    // The reset drops the running game and the new manager loads the stored record in Awake. Build
    // then sets the save's location to home itself, so reading that field afterwards would prove
    // nothing; the log is what shows how the loaded 9 was treated.
    Rebuild();
    EXPECT_FALSE(log.Contains("NewSave")) << "the stored record was loaded";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "The save's location 9 is not a GameManager.Location; it counts as MushroomVillage"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Leave parameters don't exist!"));
}

TEST_F(SchedulerTest, DrawTakesOnlyRollableEligibleEntriesAndLeavesTheGlobalGeneratorAlone) {
    GameManager& g = Build([](GameManager& built) {
        for (int n : {3, 4, 9}) {
            MakeDrawable(built.activities[static_cast<std::size_t>(n)]);
        }
        built.activities[4].location = SubLocation::Forest_Camp;
        built.activities[4].mainLocation = GameManager::Location::Forest; // not where Nibu is
        built.activities[8]._activitiesTime = 60;                         // eligible but never drawn
    });
    std::vector<int> drawn;
    for (int i = 0; i < 40; ++i) {
        // The global generator is put back to the same state before every draw. If the draw used
        // it, each round would give the same entry and the two searches below could not both
        // succeed; the comparison after the draw also shows that its state is not touched.
        engine::Random::InitState(99);
        const engine::RandomState before = engine::Random::State();
        Current(0, 0);
        g.RandomActivity();
        EXPECT_EQ(engine::Random::State(), before);
        drawn.push_back(SaveManager::save.currentActivity);
    }
    for (int n : drawn)
        EXPECT_TRUE(n == 3 || n == 9) << n;
    // With two equally likely entries, the chance that 40 draws miss one of them is 2 in 2^40, so
    // both can be expected without fixing the draw's own seed.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 3), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 9), drawn.end());
}

TEST_F(SchedulerTest, PriorityDrawTakesTheFirstPassingEntryInTableOrder) {
    GameManager& g = Build([](GameManager& built) {
        for (int n : {4, 6, 9}) {
            MakeDrawable(built.activities[static_cast<std::size_t>(n)]);
            built.activities[static_cast<std::size_t>(n)].priorityActivity = true;
        }
        built.activities[4].requiredCarrots = 1000000; // fails its test
        built.activities[2].priorityActivity = true;   // never drawn
        built.activities[2]._activitiesTime = 60;
    });
    // Entry 2 is nonrollable and 4 needs more carrots than there are, so 6 is the first that
    // passes and 9 comes too late. Repeating it shows that the table order decides and not chance.
    for (int i = 0; i < 5; ++i) {
        Current(0, 0);
        g.CheckForPriorityActivity();
        EXPECT_EQ(SaveManager::save.currentActivity, 6);
    }
    for (int n : {6, 9})
        g.activities[static_cast<std::size_t>(n)].priorityActivity = false;
    Current(0, 0);
    const DateTime start = SaveManager::save.activityStartTime;
    // Moves the clock off the stamp, so that a needless restart of the current activity would
    // change activityStartTime and be seen.
    engine::Clock::Advance(engine::TimeSpan::FromMinutes(1));
    g.CheckForPriorityActivity();
    EXPECT_EQ(SaveManager::save.currentActivity, 0) << "none passes: nothing changes";
    EXPECT_EQ(SaveManager::save.activityStartTime, start);

    // Both entries are still nonrollable fillers, and the list is expected to hold them all the
    // same: here the location is what picks them. The names are sorted before the comparison, so
    // the order of the list is left open.
    g.activities[3].location = SubLocation::Forest_Deep;
    g.activities[8].location = SubLocation::Forest_Deep;
    std::vector<std::string> deep;
    for (const Activity& a : g.GetRandomDFActivity())
        deep.push_back(a.activityName);
    std::sort(deep.begin(), deep.end());
    EXPECT_EQ(deep, (std::vector<std::string>{"Filler3", "Filler8"}));
}

// ---- setting an activity ----

TEST_F(SchedulerTest, SetActivityMapsSpecialNumbersAndRefusesOnesPastTheTable) {
    GameManager& g = Build();
    struct Case {
        const char* name;
        int number;
        int year, month, day, hour, minute;
        int sets; ///< -1: refused
    };
    // 11 becomes 30 from 23:00 on 5 February of any year; a minute earlier, or at the same hour a
    // day before or after, it stays 11. A negative number becomes 0. The table has 261 entries, so
    // 260 is the last one accepted, while 261 and 5000 are refused instead of being brought back
    // into range.
    const Case cases[] = {
        {"11 at 23:30 on 5 February", 11, 2026, 2, 5, 23, 30, 30},
        {"11 at 22:59 on 5 February", 11, 2026, 2, 5, 22, 59, 11},
        {"11 at 23:30 on 6 February", 11, 2026, 2, 6, 23, 30, 11},
        {"11 at 23:30 on 4 February", 11, 2026, 2, 4, 23, 30, 11},
        {"11 at 23:59 on 5 February of another year", 11, 2031, 2, 5, 23, 59, 30},
        {"30 itself", 30, 2026, 6, 15, 10, 0, 30},
        {"-5", -5, 2026, 6, 15, 10, 0, 0},
        {"the last entry", kTableSize - 1, 2026, 6, 15, 10, 0, kTableSize - 1},
        {"one past the table", kTableSize, 2026, 6, 15, 10, 0, -1},
        {"far past the table", 5000, 2026, 6, 15, 10, 0, -1},
    };
    for (int n : {0, 11, 30, kTableSize - 1})
        Watch(n);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        At(c.year, c.month, c.day, c.hour, c.minute);
        // Starts each row from an activity that no row sets, with a stamp ten minutes old and a
        // locked camera. A refused number must leave every one of these as it is, and an accepted
        // one must replace them.
        Current(7, 10);
        const DateTime start = SaveManager::save.activityStartTime;
        SaveManager::save.activityStartOA = 1234.5f;
        camera().camMode = CameraManager::CamMode::Locked;
        events_.clear();

        engine::LogCapture log;
        g.SetActivity(c.number, true, true);
        if (c.sets < 0) {
            EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
            EXPECT_EQ(SaveManager::save.currentActivity, 7);
            EXPECT_EQ(SaveManager::save.activityStartTime, start);
            EXPECT_EQ(SaveManager::save.activityStartOA, 1234.5f);
            EXPECT_EQ(camera().camMode, CameraManager::CamMode::Locked);
            EXPECT_TRUE(events_.empty());
            continue;
        }
        EXPECT_EQ(SaveManager::save.currentActivity, c.sets);
        EXPECT_EQ(SaveManager::save.activityStartTime, Now());
        EXPECT_EQ(SaveManager::save.activityStartOA, Now().ToOADateFloat());
        EXPECT_EQ(camera().camMode, CameraManager::CamMode::Free);
        EXPECT_EQ(events_, std::vector<std::string>{"start " + std::to_string(c.sets)}) << "shown once the fade is black";
        EXPECT_EQ(fade().fadeStatus, Blackout::FadeStatus::Black);
    }
}

TEST_F(SchedulerTest, SetActivityFadesToBlackUnlessAskedNotToOrInTimelapse) {
    struct Case {
        const char* name;
        bool fadeout, timelapse, black;
    };
    // The last row asks for a fade while timelapse is on, and timelapse wins. In all three the
    // start event must come exactly once, whether the show happens in the call or after the fade.
    const Case cases[] = {{"fade", true, false, true}, {"no fade", false, false, false}, {"timelapse", true, true, false}};
    GameManager& g = Build();
    Watch(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fade().fadeStatus = Blackout::FadeStatus::White;
        g.timelapseMode = c.timelapse;
        events_.clear();
        g.SetActivity(12, true, c.fadeout);
        // 31 frames of 1/60 second are about 0.517 seconds, just past the 0.5 of the fade. The
        // rows without a fade wait as long, so a fade begun by mistake would have reached black by
        // then.
        Frames(kFadeFrames);
        EXPECT_EQ(fade().fadeStatus, c.black ? Blackout::FadeStatus::Black : Blackout::FadeStatus::White);
        EXPECT_EQ(events_, std::vector<std::string>{"start 12"});
    }
}

TEST_F(SchedulerTest, SetActivityFromTextTakesOnlyADecimalNumber) {
    GameManager& g = Build();
    struct Accepted {
        const char* text;
        int sets;
    };
    // Spaces around the number and a leading plus are allowed. \"-5\" is a valid number too: it is
    // read as -5 and then becomes 0 like any negative number given to SetActivity.
    for (const Accepted c : {Accepted{"12", 12}, Accepted{" 13 ", 13}, Accepted{"+7", 7}, Accepted{"-5", 0}}) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        g.SetActivity(std::string(c.text));
        EXPECT_EQ(SaveManager::save.currentActivity, c.sets);
    }
    // The refused texts cover nothing to read, a sign without digits, something left over after
    // the digits, a space inside, a fraction and a value too large for an int. The exception has
    // to come before anything is written, which the unchanged number and stamp confirm.
    for (const char* text : {"", " ", "abc", "12x", "1.5", "1 2", "+", "99999999999"}) {
        SCOPED_TRACE(std::string("'") + text + "'");
        Current(7, 10);
        const DateTime start = SaveManager::save.activityStartTime;
        EXPECT_THROW(g.SetActivity(std::string(text)), std::invalid_argument);
        EXPECT_EQ(SaveManager::save.currentActivity, 7);
        EXPECT_EQ(SaveManager::save.activityStartTime, start);
    }
}

TEST_F(SchedulerTest, SetActivityConsumesOneOfEachUsableRequiredItem) {
    GameManager& g = Build([](GameManager& built) { built.activities[12].requiredItems = {1, 2}; }); // seeds (usable), apple
    SaveManager::AddInventoryItem(1);
    SaveManager::AddInventoryItem(1);
    SaveManager::AddInventoryItem(2);
    g.SetActivity(12, true, true);
    EXPECT_TRUE(SaveManager::HasInventoryItem(1)) << "one of two used";
    EXPECT_TRUE(SaveManager::HasInventoryItem(2)) << "not a usable item";
    // The second start takes the last of the two seeds, 2 - 1 - 1 = 0. The apple is required just
    // the same but is not usable, so it is still there after both.
    g.SetActivity(12, true, true);
    EXPECT_FALSE(SaveManager::HasInventoryItem(1));
    EXPECT_TRUE(SaveManager::HasInventoryItem(2));
}

TEST_F(SchedulerTest, ShowingWritesTheQueueChecksTheDiaryAndStartsLast) {
    // A diary bound to activities 12 (entry 0) and 14 (entry 1) at every hour: its unlocks show
    // which activities were checked.
    GameManager& g = Build([](GameManager& built) {
        built.activities[12].nextActivity = 13;
        built.activities[14].location = SubLocation::Yukiyama_Lodge; // no borders
        built.activities[14].nextActivity = 15;
        engine::GameObject& ui = engine::GameObject::Create("UI");
        UIController* controller = ui.AddComponent<UIController>();
        DiaryPage* diary = engine::GameObject::Create("DiaryPage", &ui).AddComponent<DiaryPage>();
        for (int activity : {12, 14}) {
            DiaryPage::Diary entry;
            entry.activityNumber = activity;
            entry._criteria = DiaryPage::Diary::Criteria::Both;
            diary->diaryEntries.push_back(entry);
        }
        controller->diaryManager = diary;
    });
    // Gives the entry numbers in the order they were unlocked. The list may not exist yet, and
    // that counts as nothing unlocked.
    const auto unlocked = [] {
        std::vector<int> numbers;
        if (SaveManager::save.diarySaves)
            for (const DiaryPage::DiarySave& s : *SaveManager::save.diarySaves)
                numbers.push_back(s.diaryNumber);
        return numbers;
    };
    Watch(12);
    Watch(14);
    DailyIndicator& track = DuePrize(g);
    // These expectations run inside the start event, so they see the state at that moment and not
    // after the call: the follow-up is queued, the camera has its new place and the prize has been
    // offered. Listeners can rely on all three.
    g.activities[12].onStartEvent.AddListener([&track] {
        EXPECT_EQ(SaveManager::save.NextActivity, 13);
        EXPECT_EQ(CameraManager::instance->cameraLocation, SubLocation::MushroomVillage_Home);
        EXPECT_EQ(track.numDaily, 0) << "the daily prize comes before the start event";
    });
    // Clears the place, so that the value the listener sees must have been written by this show
    // and cannot be left over from Build.
    camera().cameraLocation = SubLocation::None;
    SaveManager::save.tutorialProgress = 5;
    // Without a fade the show runs within the call, so the results can be checked without running
    // frames. In the second half it also lets the exception reach the catch below.
    g.SetActivity(12, true, false);
    EXPECT_EQ(unlocked(), std::vector<int>{0});
    EXPECT_EQ(events_, std::vector<std::string>{"start 12"});

    // A spot without borders stops the show after the queue and the diary.
    camera().cameraLocation = SubLocation::None;
    events_.clear();
    try {
        g.SetActivity(14, true, false);
        ADD_FAILURE() << "expected the borders error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no borders defined or activity location doesnt exist");
    }
    // The error leaves the change half done: the number, the follow-up and the diary entry are
    // written, while the camera and the start event are not reached. Code that catches it has to
    // expect activity 14 to be current already.
    EXPECT_EQ(SaveManager::save.currentActivity, 14);
    EXPECT_EQ(SaveManager::save.NextActivity, 15);
    EXPECT_EQ(unlocked(), (std::vector<int>{0, 1}));
    EXPECT_EQ(camera().cameraLocation, SubLocation::None);
    EXPECT_TRUE(events_.empty());
}

TEST_F(SchedulerTest, ShowingRunsTheTutorialHooksAndTheDailyPrizeOnlyPastTheTutorial) {
    struct Case {
        int number;
        int tutorialProgress;
        bool second, third; ///< tutorial routines started
        int prizes;
    };
    // Activity 32 starts the second routine at step 0 and at step 5 alike, while 21 starts the
    // third at step 0 but not at 1 or 5. The prize comes at step 5 and not at 4, whichever
    // activity is shown.
    const Case cases[] = {
        {32, 0, true, false, 0},  {32, 5, true, false, 1},  {21, 0, false, true, 0},
        {21, 1, false, false, 0}, {21, 5, false, false, 1}, {12, 4, false, false, 0},
    };
    GameManager& g = Build();
    DailyIndicator& track = DuePrize(g);
    // The garden routine plays a Dialogue under activity 32's object.
    engine::GameObject::Create("Helper", LiveObject(32)).AddComponent<Dialogue>()->conversations.resize(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " at tutorial step " + std::to_string(c.tutorialProgress));
        g.StopAllRoutines(); // the routine of the row before is still in its first wait
        ASSERT_EQ(g.tutorialRoutine, 0);
        SaveManager::save.tutorialProgress = c.tutorialProgress;
        // Back to unset before each row, because an offer writes 0 here. Without this, the offer
        // of an earlier row would count for the next.
        track.numDaily = -1;
        engine::LogCapture log;
        g.SetActivity(c.number, true, false);
        Frames(1);
        EXPECT_EQ(g.tutorialRoutine == 2, c.second);
        EXPECT_EQ(g.tutorialRoutine == 3, c.third);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        EXPECT_EQ(track.numDaily == 0 ? 1 : 0, c.prizes);
    }
}

TEST_F(SchedulerTest, FirstShowMakesTheLiveObjectFromItsTemplate) {
    const char* kName = "Bathing in the hot spring"; // a template of the sample content
    GameManager& g = Build();
    Activity& a = g.activities[12];
    // Takes away the object the fixture made, so the show has to build one. It finds the template
    // by the activity's name under NibuActivities/ and places the copy at activityPosition.
    a._activities = {};
    a.activityName = kName;
    a.activityPosition = {3.f, -1.f, 0.f};
    g.SetActivity(12, true, false);
    engine::GameObject* live = g.CurrentActivityObject();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->name(), kName);
    EXPECT_FLOAT_EQ(live->transform().position().x, 3.f);
    EXPECT_FLOAT_EQ(live->transform().position().y, -1.f);
    EXPECT_EQ(a.activityTemplate.path, std::string("NibuActivities/") + kName);
    g.SetActivity(12, true, false);
    EXPECT_EQ(g.CurrentActivityObject(), live) << "made once and kept";
}

// ---- debug skips ----

TEST_F(SchedulerTest, SkipActivityEndsTheCurrentOneThroughTheChecks) {
    GameManager& g = Build([](GameManager& built) {
        // 90 minutes with 10 gone leaves 80, so a plain run of the checks would keep this
        // activity. Its end below is due to the skip.
        built.activities[5]._activitiesTime = 90;
        MakeDrawable(built.activities[7]);
    });
    Watch(5);
    Watch(7);
    SaveManager::save.shopSaveStates.emplace(2);
    Current(5, 10);
    g.SkipActivity();
    EXPECT_EQ(events_, (std::vector<std::string>{"end 5", "start 7"}));
    // The skip also sets both shops' roll stamps two hours before now. The expected value goes
    // through the same conversion to float, so exact equality holds in spite of the rounding.
    const float rolled = Now().AddHours(-2).ToOADateFloat();
    for (const auto& shop : *SaveManager::save.shopSaveStates)
        EXPECT_EQ(shop.lastRolledOA, rolled);

    // Without a duration it is still never over.
    g.activities[5]._activitiesTime = -1;
    Current(5, 10);
    events_.clear();
    g.SkipActivity();
    EXPECT_EQ(SaveManager::save.currentActivity, 5);
    EXPECT_TRUE(events_.empty());
}

TEST_F(SchedulerTest, NextHourMovesOnlyTheDebugDateAndRunsTheChecks) {
    GameManager& g = Build([](GameManager& built) { built.activities[5]._activitiesTime = 60; });
    Watch(5);
    // One minute short of its 60, so even a minute's move of the game clock would end it. That the
    // activity stays current shows that NextHour works on a date of its own.
    Current(5, 59);
    const DateTime clock = Now();
    engine::LogCapture log;
    g.NextHour();
    g.NextHour();
    EXPECT_TRUE(GameManager::simulatedTime);
    // The two calls together move the simulated date 20 hours on from the game clock, which stays
    // where it was.
    EXPECT_EQ(GameManager::_currentTime, clock.AddHours(20));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Current Day And Time is "));
    EXPECT_EQ(Now(), clock);
    EXPECT_EQ(SaveManager::save.currentActivity, 5) << "the game clock did not move";
    EXPECT_TRUE(log.Contains("Minutes in activity: ")) << "the checks ran";
    EXPECT_TRUE(events_.empty());
}

// ---- location scenes ----

TEST_F(SchedulerTest, OneSceneLoadsAtATimeAndALaterRequestIsDropped) {
    UseLocationScenes();
    GameManager& g = Build();
    // The routine runs up to its first wait inside StartRoutine, so loadingScene is already set on
    // the next line. That field is what makes the second request find a load in progress.
    g.StartRoutine(g.LoadScene(kCampScene));
    ASSERT_TRUE(g.loadingScene);
    EXPECT_EQ(g.loadingScene->priority, engine::ThreadPriority::Low);
    g.StartRoutine(g.LoadScene(kCityScene));
    // 30 frames are ample for the first load, as the next line confirms. The city is still missing
    // after them, so its request was dropped and not put off until the first had finished.
    Frames(30);
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded(kCampScene));
    EXPECT_FALSE(engine::SceneManager::IsSceneLoaded(kCityScene));

    g.StartRoutine(g.LoadScene(kCityScene));
    Frames(30);
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded(kCityScene)) << "once the first is done";
}

TEST_F(SchedulerTest, ActivityShownWhileAnotherSceneLoadsHasNoSceneUntilShownAgain) {
    UseLocationScenes();
    GameManager& g = Build([](GameManager& built) {
        built.activities[1].location = SubLocation::Forest_Camp;
        built.activities[2].location = SubLocation::GreatCity_CityHub;
    });
    // The screen is black, so this shows 1 at once and starts loading the camp. The next call
    // makes 2 current, but its request for the city meets that load and is dropped. When the camp
    // arrives, the object shown belongs to the activity current by then, which is 2.
    g.SetActivity(1, true, true);
    g.SetActivity(2, true, true);
    Frames(30);
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded(kCampScene));
    EXPECT_FALSE(engine::SceneManager::IsSceneLoaded(kCityScene));
    EXPECT_TRUE(g.gameInit);
    EXPECT_TRUE(LiveObject(2)->activeSelf()) << "the load that finished shows the current activity";
    EXPECT_FALSE(LiveObject(1)->activeSelf());

    // The load faded the screen in: each change from here fades out first.
    g.SetActivity(2, true, true);
    // 31 frames for the fade-out, since the show begins at black, and 30 more for the load that it
    // starts.
    Frames(kFadeFrames + 30);
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded(kCityScene));

    // A loaded scene is not loaded again: the show goes on as soon as the screen is black.
    const int scenes = engine::SceneManager::sceneCount();
    // Lets the fade-in that follows the load finish. A change has to start from a clear screen for
    // the frame count below to cover its whole fade-out.
    Frames(kFadeFrames);
    g.SetActivity(1, true, true);
    Frames(kFadeFrames);
    EXPECT_TRUE(LiveObject(1)->activeSelf());
    EXPECT_FALSE(LiveObject(2)->activeSelf());
    Frames(30);
    EXPECT_EQ(engine::SceneManager::sceneCount(), scenes);
}

TEST_F(SchedulerTest, Activity36IsHiddenUntilItsSceneHasLoaded) {
    struct Case {
        int number;
        bool hiddenWhileLoading;
    };
    for (const Case c : {Case{36, true}, Case{35, false}}) {
        SCOPED_TRACE(c.number);
        engine::Engine::Reset(); // the scene source must outlive the reset
        UseLocationScenes();
        GameManager& g = Build([&c](GameManager& built) {
            built.activities[static_cast<std::size_t>(c.number)].location = SubLocation::Forest_Camp;
        });
        // Made visible beforehand, so that hiding it is a real change. Live objects start
        // inactive, and without this line the row for 36 would pass even if nothing hid it.
        LiveObject(c.number)->SetActive(true);
        g.SetActivity(c.number, true, true);
        // No frame has run yet, so the scene is still loading. 36 must be hidden already, while
        // 35, set up in the same way, stays visible; both are visible once the scene is there.
        EXPECT_EQ(LiveObject(c.number)->activeSelf(), !c.hiddenWhileLoading);
        Frames(30);
        ASSERT_TRUE(engine::SceneManager::IsSceneLoaded(kCampScene));
        EXPECT_TRUE(LiveObject(c.number)->activeSelf());
    }
}

// ---- the sleep-time pass ----

TEST_F(SchedulerTest, SceneLoadAtTutorialStepOneHidesTheWorldItemsFoundAfresh) {
    GameManager& g = Build();
    SaveManager::save.tutorialProgress = 1;
    std::vector<engine::GameObject*> items;
    for (const char* name : {"ShopIcon", "MailIcon", "HiddenIcon"}) {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.AddComponent<engine::RectTransform>();
        go.AddComponent<UIWorldItem>();
        items.push_back(&go);
    }
    // The search takes active items, so this one is left out and the count is 2 of 3. It must also
    // stay hidden later, when the two that the manager hid itself are shown again.
    items[2]->SetActive(false);
    engine::Scene scene = engine::SceneManager::CreateScene("Somewhere");

    engine::LogCapture log;
    g.OnLoadedExtraScene(scene, engine::LoadSceneMode::Single); // before the additive test
    EXPECT_TRUE(log.Contains("world items:2"));
    for (engine::GameObject* go : items)
        EXPECT_FALSE(go->activeSelf()) << go->name();

    // The next load shows the hidden ones again first, so it finds and hides the same two.
    engine::LogCapture again;
    g.OnLoadedExtraScene(scene, engine::LoadSceneMode::Additive);
    EXPECT_TRUE(again.Contains("world items:2"));
    EXPECT_EQ(g.worldItems.size(), 2u);
    for (engine::GameObject* go : items)
        EXPECT_FALSE(go->activeSelf()) << go->name();
}

TEST_F(SchedulerTest, OnlyAnAdditiveLocationSceneStartsTheGame) {
    struct Case {
        const char* name;
        engine::LoadSceneMode mode;
        bool subscene;
        bool liveObject;
        bool starts;
    };
    const Case cases[] = {
        {"additive location", engine::LoadSceneMode::Additive, false, true, true},
        {"single", engine::LoadSceneMode::Single, false, true, false},
        {"additive subscene", engine::LoadSceneMode::Additive, true, true, false},
        {"current activity without its object", engine::LoadSceneMode::Additive, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& g = Rebuild();
        g.sleepTimes = {Probe("Bed", Interval::HOUR)};
        // Activity 12 has an inactive object made by the fixture, so its visibility afterwards
        // tells whether the scene load showed the current activity.
        Current(12, 0);
        if (!c.liveObject) g.activities[12]._activities = {};
        engine::Scene scene = engine::SceneManager::CreateScene("Somewhere");
        // The scene counts as a subscene because a registry in it bears its name, not because of
        // the way it was loaded.
        if (c.subscene) {
            auto* registry = engine::GameObject::Create("Registry", scene).AddComponent<SubsceneData>();
            registry->sceneName = "Somewhere";
        }
        fade().fadeStatus = Blackout::FadeStatus::Black;
        engine::LogCapture log;
        g.OnLoadedExtraScene(scene, c.mode);
        // Five frames for the pass with its single bed and 31 for the fade-in that its end action
        // starts. The rows that must not start wait as long, so a late start would be seen too.
        Frames(5 + kFadeFrames);
        EXPECT_EQ(g.gameInit, c.starts);
        EXPECT_EQ(Rolls().size(), c.starts ? 1u : 0u);
        EXPECT_EQ(fade().fadeStatus, c.starts ? Blackout::FadeStatus::White : Blackout::FadeStatus::Black);
        // A missing live object is logged but does not stop the start: the pass still runs and the
        // screen still fades in.
        EXPECT_EQ(log.Contains("NULL ACTIVITY: 12"), c.starts && !c.liveObject);
        if (c.liveObject) {
            EXPECT_EQ(LiveObject(12)->activeSelf(), c.starts);
        }
        // The record outlives the rebuild, and the next row expects a count of 0 or 1 for itself
        // alone.
        Rolls().clear();
    }
}

TEST_F(SchedulerTest, SceneLoadRollsOwnThenRegistryThenActivitySleepTimesEachSeededByBucketAndIndex) {
    // Each location scene has a registry with two sleep times of its own.
    UseLocationScenes([](const std::string& name) {
        engine::GameObject& root = engine::GameObject::Create("Registry");
        auto* registry = root.AddComponent<SceneData>();
        registry->sceneName = name;
        registry->sleepTimes = {Probe(name + "0", Interval::MINUTE, &root), Probe(name + "1", Interval::HOUR, &root)};
    });
    At(2026, 6, 15, 21, 47);
    CubicleSleepTime* tent = nullptr;
    GameManager& g = Build([&tent](GameManager& built) {
        engine::GameObject& beds = engine::GameObject::Create("Beds");
        built.sleepTimes = {Probe("Own0", Interval::HOUR, &beds), Probe("Own1", Interval::DAY, &beds)};
        built.activities[2].location = SubLocation::GreatCity_CityHub;
        Activity& camp = built.activities[1];
        camp.location = SubLocation::Forest_Camp;
        engine::GameObject& live = engine::GameObject::Create("Camping");
        live.SetActive(false);
        camp._activities = &live;
        // The activity's probes are listed in the order of the object tree, parents before their
        // children. The shed is inactive, yet it and the cat inside it are expected in the pass,
        // so the search takes inactive objects as well.
        tent = Probe("Tent", Interval::QUARTERHOUR, &live);
        engine::GameObject* shed = &Probe("Shed", Interval::MINUTE, &live, false)->gameObject();
        Probe("ShedCat", Interval::HALFHOUR, shed);
        Probe("Fire", Interval::HALFHOUR, &live);
    });
    ASSERT_TRUE(Rolls().empty()) << "nothing rolls before the first location scene";

    // The city is loaded and its registry known, but only the current location's registry rolls.
    g.SetActivity(2, true, true);
    Frames(30 + kFadeFrames);
    ASSERT_TRUE(engine::SceneManager::IsSceneLoaded(kCityScene));
    Rolls().clear();
    // Both marks are set so that the two rules can be told apart: the manager clears them on its
    // own list before rolling but leaves those of the activity's objects alone.
    g.sleepTimes[0].Get()->alreadyRolled = true;
    tent->alreadyRolled = true;

    g.SetActivity(1, true, true);
    Frames(kFadeFrames);
    EXPECT_EQ(fade().fadeStatus, Blackout::FadeStatus::Black);
    // 30 frames for the load and its pass, then 31 for the fade-in.
    Frames(30 + kFadeFrames);

    struct Expected {
        const char* name;
        Interval interval;
        int index;
    };
    // The index starts again at 0 for each of the three lists: 0-1 for the manager's own, 0-1 for
    // the camp's registry and 0-3 for the activity's objects. Own0 and Fire thus have index 0 and
    // 3, although they are the first and the eighth roll. Inserting an object into a list shifts
    // the seeds of those after it.
    const Expected expected[] = {
        {"Own0", Interval::HOUR, 0},        {"Own1", Interval::DAY, 1},         {"ForestCamp0", Interval::MINUTE, 0},
        {"ForestCamp1", Interval::HOUR, 1}, {"Tent", Interval::QUARTERHOUR, 0}, {"Shed", Interval::MINUTE, 1},
        {"ShedCat", Interval::HALFHOUR, 2}, {"Fire", Interval::HALFHOUR, 3},
    };
    ASSERT_EQ(Rolls().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(Rolls()[i].name, expected[i].name);
        EXPECT_EQ(Rolls()[i].state, Seeded(expected[i].interval, expected[i].index));
    }
    EXPECT_FALSE(Rolls()[0].alreadyRolled) << "the marks of the manager's own are cleared first";
    EXPECT_TRUE(Rolls()[4].alreadyRolled) << "the marks of the activity's own are kept";
    EXPECT_NE(engine::Random::State(), Rolls().back().state) << "re-randomised after the pass";
    EXPECT_EQ(fade().fadeStatus, Blackout::FadeStatus::White) << "the pass of a scene load fades in";
}

TEST_F(SchedulerTest, PassBeforeTheFirstSceneEndsAtOnceWithoutItsEndAction) {
    GameManager& g = Build();
    g.sleepTimes = {Probe("Bed", Interval::HOUR)};
    engine::LogCapture log;
    // No scene has loaded, so gameInit is false: the pass logs its line and ends without a roll. A
    // caller that waits for the end action, such as a fade-in, gets nothing from such a pass.
    EXPECT_FALSE(Pass());
    EXPECT_TRUE(log.Contains("Rolling sleep time!"));
    EXPECT_TRUE(Rolls().empty());
    g.gameInit = true;
    EXPECT_TRUE(Pass());
    EXPECT_EQ(Rolls().size(), 1u);

    // A current activity outside the table has no location or object: the pass rolls the rest.
    SaveManager::save.currentActivity = 9999;
    EXPECT_TRUE(Pass());
    // The bed rolled once in each of the two passes that ran, so the number outside the table cost
    // the pass nothing but the activity's own part.
    EXPECT_EQ(Rolls().size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(SchedulerTest, SeedsWrapPastIntMax) {
    GameManager& g = Build();
    // A date picked for its minute seed, which is exactly INT_MAX as the next line asserts, so the
    // very first step of the index passes the end of the range.
    At(365, 7, 22, 20, 15);
    ASSERT_EQ(CubicleSleepTime::SeedFor(Now(), Interval::MINUTE), INT_MAX);
    g.sleepTimes = {Probe("A", Interval::MINUTE), Probe("B", Interval::MINUTE), Probe("C", Interval::MINUTE)};
    g.gameInit = true;
    ASSERT_TRUE(Pass());
    ASSERT_EQ(Rolls().size(), 3u);
    EXPECT_EQ(Rolls()[0].state, engine::Random::StateForSeed(INT_MAX));
    // INT_MAX + 1 must come out as INT_MIN. A plain int addition would be undefined behaviour in
    // C++ here, so the step has to be done in a way that wraps. The seeds are written out instead
    // of using Seeded, which would repeat the same arithmetic.
    EXPECT_EQ(Rolls()[1].state, engine::Random::StateForSeed(INT_MIN));
    EXPECT_EQ(Rolls()[2].state, engine::Random::StateForSeed(INT_MIN + 1));
}

TEST_F(SchedulerTest, RollRepeatsWithinItsBucketAndMayChangeInTheNext) {
    GameManager& g = Build();
    SaveManager::save.tutorialProgress = 5; // rolls decide only after the tutorial
    engine::GameObject& visitors = engine::GameObject::Create("Visitors");
    // 16 visitors at 50 percent give 65536 possible patterns, so two hours agreeing by chance is
    // very unlikely. The seeds come from the fixed dates, so the result does not change from run
    // to run.
    for (int i = 0; i < 16; ++i) {
        auto* visitor = engine::GameObject::Create("Visitor" + std::to_string(i), &visitors).AddComponent<CubicleSleepTime>();
        visitor->percentage = 50;
        visitor->rollInterval = Interval::HOUR;
        g.sleepTimes.emplace_back(visitor);
    }
    g.gameInit = true;
    // Runs one pass and writes down who is visible, one digit per visitor in list order, so that
    // two passes can be compared as strings.
    const auto shown = [&] {
        EXPECT_TRUE(Pass());
        std::string pattern;
        for (const engine::Ref<CubicleSleepTime>& s : g.sleepTimes)
            pattern += s.Get()->gameObject().activeSelf() ? '1' : '0';
        return pattern;
    };
    At(2026, 6, 15, 10, 5);
    const std::string first = shown();
    // A pattern with both digits proves that the rolls decide something; if every visitor were
    // shown or hidden alike, the equal strings below would mean little.
    EXPECT_NE(first.find('0'), std::string::npos) << first;
    EXPECT_NE(first.find('1'), std::string::npos) << first;
    At(2026, 6, 15, 10, 55);
    EXPECT_EQ(shown(), first) << "the same hour";
    At(2026, 6, 15, 11, 5);
    EXPECT_NE(shown(), first) << "the next hour draws anew";
    // Going back gives the first pattern again after another hour was rolled in between, so it
    // depends on the clock and the index and not on what was drawn before.
    At(2026, 6, 15, 10, 30);
    EXPECT_EQ(shown(), first) << "back in the first hour";

    // Two passes at once (the checks' and a scene load's) interleave roll by roll; each roll is
    // seeded right before it draws, so they agree.
    At(2026, 6, 15, 11, 5);
    // Leaves the visitors in the pattern of the other hour. The two passes that follow therefore
    // have to change them back, and cannot agree with the first pattern by doing nothing.
    const std::string next = shown();
    At(2026, 6, 15, 10, 5);
    bool otherEnded = false;
    // Runs up to its first wait and then shares the frames with the pass inside shown(). If the
    // generator were seeded just once per pass, each would use up numbers meant for the other and
    // the patterns would drift apart.
    g.StartRoutine(g.RollSleepTimes([&otherEnded] { otherEnded = true; }));
    EXPECT_EQ(shown(), first);
    EXPECT_TRUE(otherEnded);
    EXPECT_NE(next, first);
}

} // namespace
} // namespace schedtest
