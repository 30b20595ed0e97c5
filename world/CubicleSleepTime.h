#pragma once
// An optional world object (a visitor, a prop, a whole subscene) that is present or away by a roll.
// The scheduler seeds the global generator from the game clock's time bucket and the object's index
// in its list, then runs RollSleep, so the outcome holds for the whole bucket. Named flags of the
// save (the object's own name) let it stay away after use or appear only once something stamped it.
// Modifiers (world/SleepTimeModifier.h and its subclasses) add tests to the roll.

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Routine.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

class SleepTimeModifier;

class CubicleSleepTime : public engine::Behaviour {
  public:
    /// Width of the time bucket the roll seed follows.
    enum class RollInterval : int {
        DAY = 0,
        HOUR = 1,
        HALFHOUR = 2,
        QUARTERHOUR = 3,
        MINUTE = 4
    };

    /// An hour window of the game clock (activities, conversations, fish tables, loading art).
    /// Bodies in world/CubicleSleepTimeTiming.cpp.
    struct Timing {
        static constexpr engine::RecordInfo kRecord{"CubicleSleepTime+Timing"};
        int StartHour = 0;
        int EndHour = 0;

        /// Whether the game clock's hour lies in [StartHour, EndHour); 0 to 24 is the whole day, and a
        /// window that crosses midnight never holds.
        bool Check() const;
        /// The same test for a given hour of the day.
        bool CheckHour(int hour) const { return (StartHour == 0 && EndHour == 24) || (StartHour <= hour && hour < EndHour); }
        /// A twelve-hour label: 0 and 24 give "12am", 12 gives "12pm", 13 gives "1pm".
        static std::string ConvertHour(int hour);
        /// "7am - 6pm".
        std::string ToString() const;

        template <class V> void Reflect(V& v) {
            v.Field("StartHour", StartHour);
            v.Field("EndHour", EndHour);
        }
    };

    /// A named, time-stamped flag (element of Save.savedSleep).
    struct SleepSave {
        static constexpr engine::RecordInfo kRecord{"CubicleSleepTime+SleepSave"};
        std::string name;
        engine::DateTime timeDone; ///< the stamp
        float timedoneOA = 0;      ///< OA mirror of timeDone, written at every stamp

        /// A flag of that name stamped at `now` (the game clock).
        static SleepSave Stamped(std::string flagName, engine::DateTime now) {
            SleepSave flag;
            flag.name = std::move(flagName);
            flag.SetTimeDone(now);
            return flag;
        }
        /// Re-stamps the flag; the mirror is written with the date so the JSON copy keeps it.
        void SetTimeDone(engine::DateTime now) {
            timeDone = now;
            timedoneOA = now.ToOADateFloat();
        }

        /// Whole minutes from the stamp to `now`, floored through a 32-bit float; negative for a stamp
        /// in the future.
        int SleepDuration(engine::DateTime now) const {
            return static_cast<int>(std::floor(static_cast<float>((now - timeDone).TotalMinutes())));
        }

        template <class V> void Reflect(V& v) {
            v.Field("name", name);
            v.Field("timeDone", timeDone, engine::kNoJson);
            v.Field("timedoneOA", timedoneOA);
        }
    };

    // ---- scene fields ----
    std::vector<Timing> timings;                                            ///< when set, one must hold the hour
    RollInterval rollInterval = RollInterval::HOUR;                         ///< the seed's time bucket
    std::vector<int> activity;                                              ///< activity numbers that send it away
    std::vector<int> item;                                                  ///< items that must all be owned
    int percentage = 100;                                                   ///< chance of showing, percent
    bool limitedTime = false;                                               ///< away for retryMinutes once stamped
    bool reverseSleep = false;                                              ///< shows only while its flag exists
    int retryMinutes = 0;                                                   ///< how long a stamp lasts
    std::vector<engine::Ref<engine::GameObject>> additionalActiveObjects;   ///< shown with it
    std::vector<engine::Ref<engine::GameObject>> additionalInactiveObjects; ///< shown in its place
    bool forceInactiveOnly = false;                                         ///< going away leaves the above off
    std::vector<engine::Ref<SleepTimeModifier>> modifiers;                  ///< extra tests, in order; empty = absent

    // ---- run-time state ----
    bool alreadyRolled = false; ///< another show of this pass hid it: its own roll is skipped

    template <class V> void Reflect(V& v) {
        v.Field("timings", timings);
        v.Field("rollInterval", rollInterval);
        v.Field("activity", activity);
        v.Field("item", item);
        v.Field("percentage", percentage);
        v.Field("limitedTime", limitedTime);
        v.Field("reverseSleep", reverseSleep);
        v.Field("retryMinutes", retryMinutes);
        v.Field("additionalActiveObjects", additionalActiveObjects);
        v.Field("additionalInactiveObjects", additionalInactiveObjects);
        v.Field("forceInactiveOnly", forceInactiveOnly);
        v.Field("modifiers", modifiers);
        v.Field("alreadyRolled", alreadyRolled);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Roll", &CubicleSleepTime::Roll);
        m.Method("Poof", &CubicleSleepTime::Poof);
        m.Method("SaveActivity", &CubicleSleepTime::SaveActivity);
    }

    // ---- the roll ----
    /// The roll seed for the game clock's current time (see SeedFor).
    int Seed() const;
    /// The seed of `time` for an interval: Y*10^8 + M*10^6 + D*10^4 (+ h*100 + minute bucket),
    /// wrapped to 32 bits; 0 for an unknown interval. HALFHOUR's first bucket is minutes 0..30.
    static int SeedFor(engine::DateTime time, RollInterval interval);
    /// seed + index, wrapped to 32 bits: the seed of the index-th object of a list.
    static int SeedAt(int seed, int index);

    /// Decides and shows or hides, waiting for that routine. The caller seeds the global generator
    /// with SeedAt(Seed(), index) right before starting it.
    virtual engine::Routine Active();
    virtual engine::Routine Inactive();
    virtual engine::Routine RollSleep();

    /// One pass over a list, in order: clears the marks (unless `resetMarks` is false), then for
    /// each index seeds the generator and awaits that object's roll. Start it on the host of the
    /// pass (the game manager); dead entries are skipped but keep their index. The caller
    /// re-randomises afterwards (ReseedRandom).
    static engine::Routine RollList(std::vector<engine::Ref<CubicleSleepTime>> sleepTimes, bool resetMarks = true);
    /// Re-seeds the global generator from a fresh GUID's hash, after a pass.
    static void ReseedRandom();
    /// Clears alreadyRolled on every element (null entries skipped).
    static void ResetRoll(std::span<const engine::Ref<CubicleSleepTime>> sleepTimes);

    // ---- named flag ----
    /// Stamps the object's flag with the game clock.
    void SaveActivity();
    /// The first flag named like the object, or null. Valid until the flag list next changes.
    SleepSave* GetSleepSave() const;
    /// The cool-down of limitedTime objects: false while a stamp is younger than retryMinutes (for
    /// ever when retryMinutes < 0); a stamp that has run out is removed.
    bool GetActivity();

    // ---- called from scene data and events ----
    /// Stamps the flag and hides the object's own scene object (additional objects untouched).
    void Poof();
    /// Shows the object and rolls it, hosted on itself, without seeding.
    void Roll();
    bool InactiveExists() const { return !additionalInactiveObjects.empty(); }

    /// What Active and Inactive do, at once.
    void ShowNow();
    void HideNow();

  private:
    /// What the named flag decides before the tests.
    enum class FlagVerdict {
        Away,          ///< sent away, no tests
        Shown,         ///< shown, no tests
        ShownThenTest, ///< shown, then the tests decide again
        Test           ///< the tests decide
    };
    /// The tutorial, the cool-down and the reverse flag, in that order (may remove a run-out flag).
    FlagVerdict CheckFlags();
    /// Modifiers in order, the hour windows, the chance `chance` against percentage, the activities
    /// and the items.
    bool PassesTests(float chance);

    /// The routine host of Run: the game manager when it is active, else this when it is active.
    engine::Behaviour* RunHost();
    /// Shows or hides without a routine when that is what Run would do within its first step (the
    /// base show and hide on a host that can start routines); false when Run is needed.
    bool ApplyAtOnce(bool show);
    /// Runs Active (show) or Inactive and waits for it, hosted on the game manager when there is an
    /// active one, so it finishes even when this object is hidden; else on this component; else,
    /// when this object is inactive too, on the host of the roll itself.
    engine::Routine Run(bool show);
};

NIBU_REFLECT_ENUM(CubicleSleepTime::RollInterval, "CubicleSleepTime+RollInterval", {"DAY", CubicleSleepTime::RollInterval::DAY},
                  {"HOUR", CubicleSleepTime::RollInterval::HOUR}, {"HALFHOUR", CubicleSleepTime::RollInterval::HALFHOUR},
                  {"QUARTERHOUR", CubicleSleepTime::RollInterval::QUARTERHOUR},
                  {"MINUTE", CubicleSleepTime::RollInterval::MINUTE});
