#pragma once
// The edition's channel, set in the scene ("GameSetting" object): it picks the publisher SDK's
// back end the first time the SDK facade needs one (ZelSDK::ZelSDKManager). A scene singleton: a
// scene without one gets a made one on the default channel, Android.
//
// The host's --channel puts every GameSetting on one channel, whatever the scenes say.

#include "core/SceneSingleton.h"
#include "platform/Reflect.h"

#include <optional>
#include <string_view>

class GameSetting : public SceneSingleton<GameSetting> {
  public:
    static constexpr std::string_view kTypeName = "GameSetting";

    enum class ChannelType : int {
        Android = 0,
        Ios = 1,
        WeiXin = 2,
        TiKTok = 3,
        NoAd = 4,
    };

    ChannelType appChannelType = ChannelType::Android;

    template <class V> void Reflect(V& v) { v.Field("appChannelType", appChannelType); }

    bool IsAndroid() const { return appChannelType == ChannelType::Android; }
    bool IsIos() const { return appChannelType == ChannelType::Ios; }
    bool IsWeiXin() const { return appChannelType == ChannelType::WeiXin; }
    bool IsTiKTok() const { return appChannelType == ChannelType::TiKTok; }
    bool IsNoAd() const { return appChannelType == ChannelType::NoAd; }

    /// Puts every GameSetting, present and future, on `channel` (nullopt: each keeps its scene's
    /// value from then on). Cleared by every engine reset.
    static void OverrideChannel(std::optional<ChannelType> channel);
    static std::optional<ChannelType> ChannelOverride();

    void Awake() override;
};

NIBU_REFLECT_ENUM(GameSetting::ChannelType, "GameSetting+ChannelType", {"Android", GameSetting::ChannelType::Android},
                  {"Ios", GameSetting::ChannelType::Ios}, {"WeiXin", GameSetting::ChannelType::WeiXin},
                  {"TiKTok", GameSetting::ChannelType::TiKTok}, {"NoAd", GameSetting::ChannelType::NoAd});
