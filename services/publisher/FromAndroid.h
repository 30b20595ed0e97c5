#pragma once
// The type codes of the messages the publisher's Android side sends the game ("ZelReceive").

namespace ZelSDK {

struct FromAndroid {
    static constexpr int InitSDKSuccessful = 0;
    static constexpr int InitSDKFail = 1;
    static constexpr int LoginSuccess = 2;
    static constexpr int LoginFail = 3;
    static constexpr int Exit = 4;
    static constexpr int PayResult = 5;
    static constexpr int onRedeemResult = 6;
    static constexpr int onResult = 7; ///< the rewarded-video code, "1" earned and "0" not
    static constexpr int onResourceResult = 8;
    static constexpr int LogOut = 9;
    static constexpr int onSwitchAccount = 10;
    // 11 is sent by the SDK and means nothing to the game.
    static constexpr int getGameArchive = 12;
    static constexpr int OnSelectResult = 13;
    static constexpr int onAdResult = 14;
};

} // namespace ZelSDK
