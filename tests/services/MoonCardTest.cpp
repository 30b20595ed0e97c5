// The main scene's start-up of the publisher layer (Zelvar::Launch): the monthly card against a
// scripted network date (pending months, the month's end, the strict comparison, a failure), the
// pay code's card grant, and the starter item 137 granted once.

#include "core/NetworkTime.h"
#include "core/SchedulerFixture.h"
#include "platform/Prefs.h"
#include "services/publisher/Launch.h"

#include <cmath>
#include <string>

namespace {

using engine::DateTime;
using engine::DateTimeKind;

// The tests build the main scene, let an optional callback edit the save, then add a Launch and
// run one frame so that its start-up works on the edited values. A test then plays the network by
// answering or failing the request held in the launch's NetworkTime, and compares the card fields
// in SaveManager::save. The edit has to fall between the scene and the Launch. Dates made by the
// helper are of the Local kind, at 10:00:00 unless a time is given.
DateTime Local(int y, int mo, int d, int h = 10, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Local);
}

class MoonCardTest : public schedtest::SchedulerFixture {
  protected:
    /// The main scene, then a Launch whose start ran; `save` is set up between the two.
    Zelvar::Launch& Start(const std::function<void(GameManager::Save&)>& save = {}) {
        Build();
        if (save) save(SaveManager::save);
        launch_ = engine::GameObject::Create("Launch").AddComponent<Zelvar::Launch>();
        Frames(1);
        return *launch_;
    }
    // Reads through launch_, so it may be called only after Start, and it then refers to the
    // Launch made by the latest Start.
    NetworkTime& Clock() { return *launch_->networkTime.Get(); }
    static std::size_t Slots() { return SaveManager::save.inventoryItems ? SaveManager::save.inventoryItems->size() : 0; }

    Zelvar::Launch* launch_ = nullptr;
};

TEST_F(MoonCardTest, AHeldCardIsKeptThroughItsMonthAndEndsOneSecondAfter) {
    struct Case {
        const char* name;
        DateTime start, network;
        bool kept;
    };
    // The limit is the start plus one calendar month, and a card that meets it exactly is still
    // kept. A missing day falls back to the month's last: 31 January 10:00 gives 28 February
    // 10:00, so 1 March is too late.
    const Case cases[] = {
        {"a month on, the same time", Local(2026, 1, 1), Local(2026, 2, 1), true},
        {"one second later", Local(2026, 1, 1), Local(2026, 2, 1, 10, 0, 1), false},
        {"the 31st ends on the month's last day", Local(2026, 1, 31), Local(2026, 2, 28), true},
        {"the day after it", Local(2026, 1, 31), Local(2026, 3, 1), false},
        {"a leap February", Local(2028, 1, 31), Local(2028, 2, 29), true},
        {"the year's end", Local(2026, 12, 15), Local(2027, 1, 15, 9, 59, 59), true},
        {"an earlier date", Local(2026, 5, 1), Local(2026, 4, 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        Start([&c](GameManager::Save& s) {
            s.vipCard = 1;
            s.vipMonthLocal = 0;
            s.vipDateTime = c.start;
            s.vipDateTimeOA = static_cast<float>(c.start.ToOADate());
        });
        ASSERT_EQ(Clock().Pending(), 1);
        EXPECT_EQ(Clock().Answer(c.network), 1);
        EXPECT_EQ(SaveManager::save.vipCard, c.kept ? 1 : 0);
        EXPECT_EQ(SaveManager::save.vipDateTime, c.start);
    }
}

TEST_F(MoonCardTest, PendingMonthsStartFromTheNetworkDateAtFloatPrecision) {
    // Two pending months answered on 10 March store 10 April as the start, not 10 May. With the
    // month a card lasts from its start, that covers two months from the answer.
    Start([](GameManager::Save& s) {
        s.vipCard = 1;
        s.vipMonthLocal = 2;
        s.vipDateTime = Local(2025, 1, 1);
    });
    engine::LogCapture log;
    ASSERT_EQ(Clock().Answer(Local(2026, 3, 10)), 1);
    const GameManager::Save& s = SaveManager::save;
    EXPECT_EQ(s.vipMonthLocal, 0);
    EXPECT_EQ(s.vipCard, 1);
    // A float holds day numbers near 46122 in steps of 1/256 day, about 5.6 minutes. Here 10:00
    // becomes 10:01:52.5, hence a tolerance instead of equality.
    EXPECT_LT(std::abs((s.vipDateTime - Local(2026, 4, 10)).TotalMinutes()), 10.0);
    EXPECT_DOUBLE_EQ(s.vipDateTime.ToOADate(), static_cast<double>(s.vipDateTimeOA)) << "both hold the narrowed value";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "add vipCard "));
}

TEST_F(MoonCardTest, ANetworkFailureOnlyLogs) {
    Start([](GameManager::Save& s) {
        s.vipCard = 1;
        s.vipMonthLocal = 3;
        s.vipDateTime = Local(2026, 1, 1);
    });
    engine::LogCapture log;
    ASSERT_EQ(Clock().Fail("offline"), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "getTime getNetworkTime:offline"));
    EXPECT_EQ(SaveManager::save.vipCard, 1);
    EXPECT_EQ(SaveManager::save.vipMonthLocal, 3);
    EXPECT_EQ(SaveManager::save.vipDateTime, Local(2026, 1, 1));
}

TEST_F(MoonCardTest, ThePayCodesMarkGrantsTheCardWithoutAskingTheNetwork) {
    engine::Prefs::SetInt("LastSubscriptionCheck", 1);
    engine::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AddMoonCard...."));
    // The fallback of -1 tells a mark reset to 0 from a key that is absent.
    EXPECT_EQ(engine::Prefs::GetInt("LastSubscriptionCheck", -1), 0);
    EXPECT_EQ(SaveManager::save.vipCard, 1);
    // The one request is the card grant's own; the check itself asks nothing.
    EXPECT_EQ(Clock().Pending(), 1);
}

TEST_F(MoonCardTest, WithoutACardNothingIsAskedAndItem137IsGrantedOnce) {
    Start();
    EXPECT_EQ(Clock().Pending(), 0);
    EXPECT_TRUE(SaveManager::HasInventoryItem(Zelvar::Launch::kStarterItem));
    const std::size_t held = Slots();
    // A second start (the main scene loaded again) finds it held and grants nothing.
    engine::GameObject::Create("Launch again").AddComponent<Zelvar::Launch>();
    // The second Launch needs this frame for its start to run; without it the slot count would
    // match for no reason.
    Frames(1);
    EXPECT_EQ(Slots(), held);
}

} // namespace
