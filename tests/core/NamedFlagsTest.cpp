// The named flags of the save record: stamping with the game clock, exact (case-sensitive) names,
// the first entry of a name, the array test, and which operations make the absent list.

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::DateTime;
using Flag = CubicleSleepTime::SleepSave;

// The manual clock starts here and moves only when a test advances it, so a flag set without an
// advance carries exactly this moment.
const DateTime kMorning(2026, 12, 27, 8, 30, 0, 0, engine::DateTimeKind::Local);

class NamedFlagsTest : public gametest::GameFixture {
  protected:
    NamedFlagsTest() : GameFixture({.clock = kMorning}) {}

    // Builds the list directly, without SaveSleep, so the array test depends on the lookup alone.
    // emplace replaces any earlier list, which keeps the flags of one table case out of the next.
    static void SetFlags(const std::vector<std::string>& names) {
        SaveManager::save.savedSleep.emplace();
        for (const std::string& name : names)
            SaveManager::save.savedSleep->push_back(Flag::Stamped(name, kMorning));
    }
};

TEST_F(NamedFlagsTest, SettingTwiceKeepsOneEntryStampedAtTheSecondMoment) {
    SaveManager::SaveSleep("rain_day");
    engine::Clock::Advance(engine::TimeSpan::FromHours(3));
    SaveManager::SaveSleep("rain_day");

    ASSERT_TRUE(SaveManager::save.savedSleep);
    ASSERT_EQ(SaveManager::save.savedSleep->size(), 1u);
    const Flag& flag = SaveManager::save.savedSleep->front();
    // 08:30 plus three hours is 11:30. An entry that kept its first stamp would still read 08:30
    // and fail here.
    const DateTime later = kMorning.Add(engine::TimeSpan::FromHours(3));
    EXPECT_EQ(flag.timeDone, later);
    EXPECT_EQ(flag.timedoneOA, later.ToOADateFloat()) << "the mirror travels with the stamp";
}

TEST_F(NamedFlagsTest, NamesCompareExactly) {
    SaveManager::SaveSleep("a");
    EXPECT_TRUE(SaveManager::SaveSleepExists("a"));
    EXPECT_FALSE(SaveManager::SaveSleepExists("A"));
    EXPECT_FALSE(SaveManager::SaveSleepExists("a "));
    EXPECT_EQ(SaveManager::GetSleepSave("A"), nullptr);
}

TEST_F(NamedFlagsTest, OnlySettingAndRemovingMakeTheAbsentList) {
    // The lookups come first, while the list is still absent. After a set or a removal the absence
    // check below could no longer hold.
    EXPECT_FALSE(SaveManager::SaveSleepExists("x"));
    EXPECT_FALSE(SaveManager::SaveSleepExists({"x"}, true));
    EXPECT_FALSE(SaveManager::SaveSleepExists({"x"}, false));
    EXPECT_EQ(SaveManager::GetSleepSave("x"), nullptr);
    EXPECT_FALSE(SaveManager::save.savedSleep) << "tests leave the list absent";

    SaveManager::RemoveSleep("x");
    ASSERT_TRUE(SaveManager::save.savedSleep) << "a removal makes the list";
    EXPECT_TRUE(SaveManager::save.savedSleep->empty());

    // The removal above left an empty list, so it is dropped again to let SaveSleep start from an
    // absent one.
    SaveManager::save.savedSleep.reset();
    SaveManager::SaveSleep("x");
    ASSERT_TRUE(SaveManager::save.savedSleep);
    EXPECT_EQ(SaveManager::save.savedSleep->size(), 1u);
}

TEST_F(NamedFlagsTest, EveryOperationActsOnTheFirstEntryOfAName) {
    // Two days before the clock, so an entry stamped again during the test can be told from an
    // untouched one.
    const DateTime old = kMorning.Add(engine::TimeSpan::FromDays(-2));
    SaveManager::save.savedSleep = engine::List<Flag>{Flag::Stamped("x", old), Flag::Stamped("y", old), Flag::Stamped("x", old)};

    // Both "x" entries hold equal values, so the address is compared to show which of them was
    // found.
    EXPECT_EQ(SaveManager::GetSleepSave("x"), &SaveManager::save.savedSleep->at(0));
    SaveManager::SaveSleep("x");
    EXPECT_EQ(SaveManager::save.savedSleep->at(0).timeDone, kMorning);
    EXPECT_EQ(SaveManager::save.savedSleep->at(2).timeDone, old);

    // The list was x (new stamp), y, x (old stamp). Removing the first match shifts the others
    // down: y moves to index 0 and the old x from index 2 to index 1.
    SaveManager::RemoveSleep("x");
    ASSERT_EQ(SaveManager::save.savedSleep->size(), 2u);
    EXPECT_EQ(SaveManager::save.savedSleep->at(0).name, "y");
    EXPECT_EQ(SaveManager::save.savedSleep->at(1).timeDone, old) << "the later duplicate stays";

    // Removing a name that is not in the list changes nothing, and both remaining entries stay.
    SaveManager::RemoveSleep("not there");
    EXPECT_EQ(SaveManager::save.savedSleep->size(), 2u);
}

TEST_F(NamedFlagsTest, ArrayFormAnyOrEvery) {
    struct Case {
        std::vector<std::string> set;
        std::vector<std::string> asked;
        bool any;
        bool expected;
    };
    const Case cases[] = {
        {{"a"}, {}, true, false},          // no name: none exists
        {{"a"}, {}, false, true},          // no name: every one exists
        {{"a"}, {"b", "a"}, true, true},   // one is enough
        {{"a"}, {"b", "a"}, false, false}, // one missing fails
        {{"a", "b"}, {"b", "a"}, false, true},
        {{"a", "b"}, {"c", "d"}, true, false},
        {{"a"}, {"A"}, true, false}, // exact names here too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << testing::PrintToString(c.set) << ", asked "
                                        << testing::PrintToString(c.asked) << (c.any ? ", any" : ", every"));
        SetFlags(c.set);
        EXPECT_EQ(SaveManager::SaveSleepExists(c.asked, c.any), c.expected);
    }
}

} // namespace
