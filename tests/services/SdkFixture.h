#pragma once
// A fresh engine with the host's SDK peer as the Java side, the platform Android, and helpers to
// put the game on a channel and to read what reached the SDK.

#include "core/GameSetting.h"
#include "host/SdkPeer.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "services/publisher/ZelSDKInterface.h"
#include "services/publisher/ZelSDKManager.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace sdktest {

class SdkFixture : public gametest::GameFixture {
  protected:
    explicit SdkFixture(gametest::GameSetup setup = {}) : GameFixture(std::move(setup)) {}

    void SetUp() override {
        Peer().Reset();
        Peer().Install();
        engine::Device::SetPlatform(engine::RuntimePlatform::Android);
    }
    void TearDown() override {
        Peer().Uninstall();
        Peer().Reset();
        GameFixture::TearDown();
    }

    static host::SdkPeer& Peer() { return host::SdkPeer::Instance(); }

    /// A scene object "GameSetting" on this channel.
    static GameSetting& Channel(GameSetting::ChannelType channel) {
        GameSetting* setting = engine::GameObject::Create("GameSetting").AddComponent<GameSetting>();
        setting->appChannelType = channel;
        return *setting;
    }
    static ZelSDK::ZelSDKManager& Sdk() { return ZelSDK::ZelSDKManager::Instance(); }
    static ZelSDK::ZelSDKInterface& BackEnd() { return ZelSDK::ZelSDKManager::_zelSDKInterface(); }

    /// The messages the game sent, as "CODE BODY".
    static std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (const host::SdkPeer::Message& m : Peer().Messages())
            out.push_back(std::to_string(m.code) + " " + m.msg);
        return out;
    }
};

} // namespace sdktest
