/*
 * Compile-time message numbers for the outgoing direction, grouped in a struct that holds no state
 * and serves only as a scope. Each value is a plain int, so it can be passed as an integer
 * argument without a cast. Answers coming back are numbered separately in FromAndroid, so a code
 * here must not be compared with a received type.
 */
#pragma once
// SendAndroid: the codes of the game's messages to the publisher's SDK (the first argument of
// ReciveMessageFromOrvex). 15, 17 and 27 are declared by the SDK and never sent by this game; 0,
// 9, 10, 21, 29, 33 and 36 are no codes.

namespace ZelSDK {

struct SendAndroid {
    // The numbers are shared with the SDK side, so changing one here alone would make the receiver
    // take the message for another.
    static constexpr int Login = 1;
    static constexpr int Pay = 2;
    static constexpr int ShowInterVideo = 3;
    static constexpr int BannerAD = 4;
    static constexpr int ShowRewardedVideo = 5;
    static constexpr int Gift = 6;
    static constexpr int payOK = 7;
    static constexpr int Exit = 8;
    // Numbering jumps from 8 to 11, so values are written out rather than counted.
    static constexpr int ShowSplash = 11;
    static constexpr int getGameObbRes = 12;
    static constexpr int OpenMoment = 13;
    static constexpr int HideBanner = 14;
    static constexpr int getBigNativeFlag = 15;
    static constexpr int hideBigNative = 16;
    static constexpr int checkBigNative = 17;
    static constexpr int OpenMoreGame = 18;
    static constexpr int showBigNative = 19;
    static constexpr int UmCustomEvent = 20;
    static constexpr int switchAccount = 22;
    static constexpr int onLogout = 23;
    static constexpr int UmRegisterEvent = 24;
    static constexpr int setGameArchive = 25;
    static constexpr int getGameArchive = 26;
    static constexpr int showNativeInters = 27;
    static constexpr int setVibrator = 28;
    static constexpr int getBlockedWords = 30;
    static constexpr int ClearGameArchive = 31;
    static constexpr int showHiddenVideo = 32;
    static constexpr int ShowFloatIcon = 34;
    static constexpr int HideFloatIcon = 35;
    static constexpr int SelectmutualPush = 37;
    static constexpr int setUserProperty = 38;
    static constexpr int submitExtraData = 39;
    static constexpr int showProtocol = 40;
    static constexpr int showUserAgreement = 41;
    static constexpr int ShowNativeLucency = 42;
    static constexpr int HideNativeLucency = 43;
};

} // namespace ZelSDK
