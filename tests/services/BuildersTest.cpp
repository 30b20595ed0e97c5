// The pay and role-data builders fill the SDK's defaults; their time stamps are local civil time.

#include "platform/DateTime.h"
#include "services/publisher/ZELPayParams.h"
#include "services/publisher/ZELUserExtraData.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace {

// Shanghai is 8 hours ahead of UTC: a UTC stamp would be 8 hours short.
class BuildersTest : public gametest::GameFixture {
  protected:
    BuildersTest() : GameFixture({.clock = gametest::LocalTime(2026, 3, 1, 12, 0, 0), .timeZone = "Asia/Shanghai"}) {}

    static std::int64_t LocalNoonMs() {
        // The tick difference takes off no zone offset, so noon in Shanghai counts as 12:00 after
        // the epoch's midnight. The real instant is 04:00 UTC, which would give 1772337600000,
        // 28800000 ms less than the stamp expected here.
        const engine::DateTime noon(2026, 3, 1, 12, 0, 0, engine::DateTimeKind::Local);
        return (noon.Ticks() - engine::DateTime::kUnixEpochTicks) / engine::TimeSpan::TicksPerMillisecond;
    }
};

TEST_F(BuildersTest, AnEmptyPayBuilderGetsEveryDefault) {
    ZelSDK::ZELPayParamsBuilder b;
    const ZelSDK::ZELPayParams p = b.builder();
    EXPECT_EQ(p.buyNum, 1);
    EXPECT_EQ(p.roleLevel, 1);
    EXPECT_EQ(p.vip, "0");
    EXPECT_EQ(p.serverId, "1");
    EXPECT_EQ(p.serverName, "1");
    EXPECT_EQ(p.roleId, "1");
    EXPECT_EQ(p.roleName, "1");
    // The default extension is the time stamp in decimal text, so the fixture's fixed clock is
    // what makes it predictable.
    EXPECT_EQ(p.extension, std::to_string(LocalNoonMs()));
    EXPECT_EQ(LocalNoonMs(), 1772366400000); // 2026-03-01 12:00 as if it were UTC
    EXPECT_FALSE(p.orderId.has_value());
    EXPECT_FALSE(p.productId.has_value()); // no default for the product
    EXPECT_EQ(p.coinNum, 0);
}

TEST_F(BuildersTest, APayBuilderKeepsWhatIsSet) {
    ZelSDK::ZELPayParamsBuilder b;
    b.productId = "636805";
    b.price = 30;
    b.extension = "mine";
    b.buyNum = 3;
    b.serverName = "S2";
    b.roleLevel = 9;
    b.vip = "4";
    const ZelSDK::ZELPayParams p = b.builder();
    EXPECT_EQ(p.productId, "636805");
    EXPECT_EQ(p.price, 30);
    EXPECT_EQ(p.extension, "mine");
    EXPECT_EQ(p.buyNum, 3);
    EXPECT_EQ(p.serverName, "S2");
    // Each field is defaulted by itself: setting the server name leaves the server id to its own
    // default.
    EXPECT_EQ(p.serverId, "1");
    EXPECT_EQ(p.roleLevel, 9);
    EXPECT_EQ(p.vip, "4");
}

TEST_F(BuildersTest, TheRoleBuilderFillsTimesAndTextsAndLeavesTheRest) {
    ZelSDK::ZELUserExtraDataBuilder b;
    b.roleID = "r1";
    b.roleLevelUpTime = 5;
    // An empty text counts as not set, so the builder replaces it with "1".
    b.professionName = "";
    const ZelSDK::ZELUserExtraData d = b.builder();
    EXPECT_EQ(d.roleCreateTime, LocalNoonMs());
    // A level-up time that is already set is kept, while the untouched create time takes the
    // clock's stamp.
    EXPECT_EQ(d.roleLevelUpTime, 5);
    EXPECT_EQ(d.vip, "0");
    EXPECT_EQ(d.professionID, "1");
    EXPECT_EQ(d.professionName, "1");
    EXPECT_EQ(d.power, "1");
    EXPECT_EQ(d.partyID, "1");
    EXPECT_EQ(d.partyName, "1");
    EXPECT_EQ(d.roleID, "r1");
    EXPECT_FALSE(d.roleName.has_value());
    EXPECT_FALSE(d.roleLevel.has_value());
    EXPECT_FALSE(d.serverName.has_value());
    // The server id gets no default here and stays 0, unlike the pay builder's text "1".
    EXPECT_EQ(d.serverID, 0);
}

} // namespace
