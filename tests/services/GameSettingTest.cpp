// The channel setting: one test true per channel, the host's override, the default when a scene
// has none.

#include "core/GameSetting.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using Channel = GameSetting::ChannelType;

class GameSettingTest : public gametest::GameFixture {};

TEST_F(GameSettingTest, EachChannelAnswersOneTest) {
    GameSetting& s = *engine::GameObject::Create("GameSetting").AddComponent<GameSetting>();
    // Each channel must make exactly its own test true. The enum name must also lead back to the
    // same value, so a renamed or doubled name fails here.
    for (Channel c : {Channel::Android, Channel::Ios, Channel::WeiXin, Channel::TiKTok, Channel::NoAd}) {
        SCOPED_TRACE(static_cast<int>(c));
        s.appChannelType = c;
        EXPECT_EQ(s.IsAndroid(), c == Channel::Android);
        EXPECT_EQ(s.IsIos(), c == Channel::Ios);
        EXPECT_EQ(s.IsWeiXin(), c == Channel::WeiXin);
        EXPECT_EQ(s.IsTiKTok(), c == Channel::TiKTok);
        EXPECT_EQ(s.IsNoAd(), c == Channel::NoAd);
        // Starts as Android, so for that channel the comparison alone proves nothing; the checked
        // return value does.
        Channel back = Channel::Android;
        EXPECT_TRUE(engine::EnumFromName(engine::EnumName(c), back));
        EXPECT_EQ(back, c);
    }
    // Pins the number behind the name: inserting a channel before this one would shift it and fail
    // the test.
    EXPECT_EQ(static_cast<int>(Channel::NoAd), 4);
}

TEST_F(GameSettingTest, TheOverrideWinsOverEveryScene) {
    GameSetting& before = *engine::GameObject::Create("GameSetting").AddComponent<GameSetting>();
    // The override reaches a component that already exists, not only ones made later.
    GameSetting::OverrideChannel(Channel::NoAd);
    EXPECT_TRUE(before.IsNoAd());
    EXPECT_TRUE(GameSetting::Instance().IsNoAd());
    // One made after the override (its scene said Android) takes it too.
    GameSetting& later = *engine::GameObject::Create("Later").AddComponent<GameSetting>();
    EXPECT_TRUE(later.IsNoAd());
}

TEST_F(GameSettingTest, WithoutOneInTheScenesAMadeOneIsAndroid) {
    engine::LogCapture log;
    // No component was created in this test, so the first access makes the object itself, and
    // under the usual name.
    EXPECT_TRUE(GameSetting::Instance().IsAndroid());
    EXPECT_EQ(GameSetting::Instance().gameObject().name(), "GameSetting");
}

} // namespace
