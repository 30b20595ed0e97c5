// Travel: the blimp route, timed stays on a manual clock, the leave routines and the travel step of
// the checks, on a game manager that is only a table (never attached, so no Awake).

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using engine::DateTime;
using Location = GameManager::Location;
using LeaveRoutine = GameManager::LeaveParameter::LeaveRoutine;
using Condition = CustomDialogueCondition;

// Each test uses the same pattern: it writes SaveManager::save and the manual clock, calls the
// game manager, then reads the results back from the save. The save, the instance, the clock and
// the random source are shared by the whole process, so SetUp and TearDown replace or reset them
// around every test.
class TravelTest : public enginetest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The save is static, so without a fresh one the location and travel times of the previous
        // test would carry over.
        SaveManager::save = GameManager::Save{};
        At(DateTime(2026, 6, 15, 10, 0, 0));
        // On an inactive object, so it never wakes: only a table.
        engine::GameObject& holder = engine::GameObject::Create("GameManager");
        // This must come before AddComponent, because a component added to an active object would
        // wake at once.
        holder.SetActive(false);
        gm_ = holder.AddComponent<GameManager>();
        // Nothing on the manager runs by itself here, so it is registered as the instance by hand
        // and released in TearDown.
        GameManager::instance.Claim(gm_);
    }
    void TearDown() override {
        // Cleared before the engine goes down, so that the instance never refers to a component
        // the engine has already destroyed.
        GameManager::instance.Clear();
        engine::Clock::ResetForTests();
        engine::Random::ResetForTests();
        EngineFixture::TearDown();
    }

    // Sets an absolute time and does not advance the clock, so tests compute each moment from a
    // start they kept.
    static void At(DateTime when) { engine::Clock::SetManual(when); }
    GameManager& gm() { return *gm_; }

    /// A table whose entry 0 is current and never drawn, and entry 1 is drawable on the blimp.
    void BlimpTable() {
        GameManager::Activity current;
        current.activityName = "Waiting";
        current.nonrollable = true;
        current.location = GameManager::SubLocation::MushroomVillage_Home;
        GameManager::Activity onBoard;
        onBoard.activityName = "LookingOut";
        onBoard.location = GameManager::SubLocation::ClubMoon_Blimp;
        onBoard.mainLocation = Location::Blimp;
        // Replaces the whole table, so a test may call this in a loop and still have exactly two
        // entries.
        gm().activities.assign({current, onBoard});
    }

    // The condition holds from the given count upwards: with 10 carrots saved, Carrots(5) passes
    // and Carrots(100) fails.
    static Condition Carrots(int atLeast) {
        Condition c;
        c.conditionType = Condition::ConditionType::CARROTS;
        c.value = atLeast;
        return c;
    }

  private:
    GameManager* gm_ = nullptr; ///< owned by the engine
};

TEST_F(TravelTest, BoardingFollowsTheRouteAndStartsATwoHourFlight) {
    struct Case {
        Location from, previousDestination, destination;
    };
    // In the first five rows the previous destination differs from the expected one, so a pass
    // proves that boarding wrote it. The last row starts on the blimp itself, where the
    // destination already chosen (Forest) must be kept.
    const Case cases[] = {
        {Location::MushroomVillage, Location::MushroomVillage, Location::Yukiyama},
        {Location::Yukiyama, Location::MushroomVillage, Location::City},
        {Location::City, Location::MushroomVillage, Location::Forest},
        {Location::Forest, Location::MushroomVillage, Location::Vuredudiz},
        {Location::Vuredudiz, Location::Yukiyama, Location::MushroomVillage},
        {Location::Blimp, Location::Forest, Location::Forest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        SaveManager::save.location = c.from;
        SaveManager::save.travelLocation = c.previousDestination;
        engine::LogCapture log;
        gm().TravelOnBlimp();
        EXPECT_EQ(SaveManager::save.travelLocation, c.destination);
        EXPECT_EQ(SaveManager::save.location, Location::Blimp);
        EXPECT_EQ(SaveManager::save.travelTime, 2);
        EXPECT_EQ(SaveManager::save.travelStartTime, engine::Clock::Now());
        // The start is stored twice, as a date and as an OLE Automation float, and both must
        // describe the same moment.
        EXPECT_FLOAT_EQ(SaveManager::save.travelTimeOA, engine::Clock::Now().ToOADateFloat());
        EXPECT_TRUE(log.Contains("Travelling on blimp!"));
    }
}

TEST_F(TravelTest, AStayIsOverAtItsLastMinuteAndANegativeOneNever) {
    gm().SetTravelTime(48);
    const DateTime start = engine::Clock::Now();
    // 48 hours are 2880 minutes, so at minute 2879 one minute remains; at exactly 2880 the stay
    // already counts as over.
    At(start.AddMinutes(48 * 60 - 1));
    EXPECT_FALSE(gm().TravelOver());
    EXPECT_EQ(gm().TravelTimeRemaining(true), 1);
    At(start.AddHours(48));
    EXPECT_TRUE(gm().TravelOver());

    // With 61 minutes left the flag matters: true gives all 61, false gives 1.
    At(start.AddMinutes(48 * 60 - 61));
    EXPECT_EQ(gm().TravelTimeRemaining(true), 61);
    EXPECT_EQ(gm().TravelTimeRemaining(false), 1);

    // A negative time means a stay without an end, which is how a stay at home is stored.
    gm().SetTravelTime(-1);
    At(start.AddDays(400));
    EXPECT_FALSE(gm().TravelOver());
}

TEST_F(TravelTest, TheFirstViableRoutineOfTheLocationLeaves) {
    SaveManager::save.carrots = 10;
    GameManager::LeaveParameter home;
    home.location = Location::MushroomVillage;
    home.routines = {LeaveRoutine{{}, 1, 2}};
    GameManager::LeaveParameter city;
    city.location = Location::City;
    // With 10 carrots the first routine fails. The second is viable through Carrots(5) alone, and
    // the third, without conditions, comes too late, so the result is 5.
    city.routines = {LeaveRoutine{{Carrots(100)}, 3, 4}, LeaveRoutine{{Carrots(100), Carrots(5)}, 5, 6}, LeaveRoutine{{}, 7, 8}};
    gm().leaveParameters = {home, city};

    SaveManager::save.location = Location::City;
    EXPECT_EQ(gm().GetLeaveRoutine().preLeaveActivity, 5) << "either condition makes a routine viable";

    SaveManager::save.location = Location::Forest;
    engine::LogCapture log;
    EXPECT_THROW(
        {
            try {
                gm().GetLeaveRoutine();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Leave parameters don't exist!");
                // Thrown again so that EXPECT_THROW still sees the exception; the inner catch only
                // checks its text.
                throw;
            }
        },
        std::runtime_error);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Leave parameters don't exist!"));
}

TEST_F(TravelTest, ArrivingSetsTheDestinationAndAStayExceptAtHome) {
    struct Case {
        Location destination;
        bool timedStay;
    };
    for (const Case c : {Case{Location::Yukiyama, true}, Case{Location::MushroomVillage, false}}) {
        SCOPED_TRACE(static_cast<int>(c.destination));
        BlimpTable();
        SaveManager::save.currentActivity = 0;
        SaveManager::save.location = Location::Blimp;
        SaveManager::save.travelLocation = c.destination;
        gm().SetTravelTime(2);
        // The flight began at the current time and lasts two hours, so this lands exactly on its
        // end and NewActivity treats it as over.
        At(engine::Clock::Now().AddHours(2));
        engine::LogCapture log;
        gm().NewActivity();
        EXPECT_EQ(SaveManager::save.location, c.destination);
        if (c.timedStay) {
            // The length of a stay is drawn at random, so the test checks its range, 48 to 53
            // hours, and not one value.
            EXPECT_GE(SaveManager::save.travelTime, 48);
            EXPECT_LE(SaveManager::save.travelTime, 53);
        } else {
            EXPECT_EQ(SaveManager::save.travelTime, -1);
        }
        EXPECT_EQ(SaveManager::save.travelStartTime, engine::Clock::Now());
    }
}

TEST_F(TravelTest, AnOverStayAwayStartsThePreLeaveActivityAndQueuesTheLeaveUnlessOneIsQueued) {
    BlimpTable();
    GameManager::LeaveParameter forest;
    forest.location = Location::Forest;
    forest.routines = {LeaveRoutine{{}, 1, 0}};
    gm().leaveParameters = {forest};
    // The leave activity's number must be in the table too.
    gm().activities.push_back(gm().activities[0]);
    // Entry 2 exists only since the push_back above, so the routine was first built with 0 and is
    // pointed at it here.
    gm().leaveParameters[0].routines[0].leaveActivity = 2;

    SaveManager::save.location = Location::Forest;
    gm().SetTravelTime(48);
    // Two hours past the 48-hour stay, so the travel step has to act.
    At(engine::Clock::Now().AddHours(50));
    SaveManager::save.currentActivity = 0;
    gm().NewActivity();
    EXPECT_EQ(SaveManager::save.currentActivity, 1);
    EXPECT_EQ(SaveManager::save.NextActivity, 2);

    // With an activity queued, the travel step waits.
    SaveManager::save.currentActivity = 0;
    // The stay is still over, but the queued activity 2 is taken and pre-leave activity 1 does not
    // start again. The location stays Forest, so this step alone does not move the player.
    SaveManager::save.NextActivity = 2;
    gm().NewActivity();
    EXPECT_EQ(SaveManager::save.currentActivity, 2);
    EXPECT_EQ(SaveManager::save.location, Location::Forest);
}

} // namespace
