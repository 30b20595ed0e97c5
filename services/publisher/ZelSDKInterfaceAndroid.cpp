/*
 * Turns each back end request into one call on the game's Java activity. Requests that show, send
 * or change something go through SendMessageToAndroid as a code and a text body; questions with an
 * immediate answer go through SDKCall, which names an activity method. Bodies are empty, plain
 * text or JSON, and they are built before the guarded call starts. The results of messages are not
 * returned here: they reach the handler slots inherited from ZelSDKInterface, so a slot has to be
 * set before its request is sent.
 */
#include "services/publisher/ZelSDKInterfaceAndroid.h"

#include "platform/Json.h"
#include "platform/Log.h"
#include "services/publisher/SendAndroid.h"

#include <cstdint>
#include <stdexcept>

namespace ZelSDK {

namespace {

engine::AndroidJavaObject ReadActivity() {
    const engine::AndroidJavaClass player(engine::AndroidBridge::kPlayerClass);
    return player.GetStatic<engine::AndroidJavaObject>("currentActivity");
}

} // namespace

ZelSDKInterfaceAndroid::ZelSDKInterfaceAndroid() : jo(ReadActivity()) {}

// Catches only what derives from std::exception and returns nothing, so the caller cannot tell a
// failed message from a sent one. The log line carries the numeric code, which is how a failure is
// matched to its SendAndroid entry.
void ZelSDKInterfaceAndroid::SendMessageToAndroid(int Type, const std::string& msg) {
    try {
        jo.Call("ReciveMessageFromOrvex", static_cast<std::int32_t>(Type), msg);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ZelSDKInterfaceAndroid: message ") + std::to_string(Type) + " failed: " + e.what());
    }
}

// A failed call yields T{}, which is false for a flag and 0 for a number. For the advert flags
// that reads as "not available", so the facade takes its failure path instead of asking for the
// advert.
template <class T> T ZelSDKInterfaceAndroid::SDKCall(const std::string& method) {
    try {
        return jo.Call<T>(method);
    } catch (const std::exception& e) {
        engine::Log::Error("ZelSDKInterfaceAndroid: " + method + " failed: " + e.what());
        return T{};
    }
}

std::string ZelSDKInterfaceAndroid::PositionBody(float posx, float posy) {
    engine::json::Tree body = engine::json::Tree::object();
    body["PosX"] = engine::json::detail::FloatTree(posx, "PosX");
    body["PosY"] = engine::json::detail::FloatTree(posy, "PosY");
    return engine::json::TreeText(body);
}

// Wraps the event for the Java side. With eventId "shop" and eventData {"n":3} the body holds
// "eventId": "shop" and "data": {"n":3}; the data is nested as JSON, not as a quoted string. Null
// or empty data leaves the key "data" out altogether.
std::string ZelSDKInterfaceAndroid::EventBody(const std::string& eventId, const NullableText& eventData) {
    engine::json::Tree body = engine::json::Tree::object();
    body["eventId"] = eventId;
    if (!IsNullOrEmpty(eventData)) {
        std::string error;
        std::optional<engine::json::Tree> data = engine::json::ParseTree(*eventData, &error);
        // Parsing before nesting means malformed text stops here with the event's id in the
        // message and cannot corrupt the body around it.
        if (!data) throw std::invalid_argument("UmCustomEvent '" + eventId + "': the event data is not JSON: " + error);
        body["data"] = std::move(*data);
    }
    return engine::json::TreeText(body);
}

void ZelSDKInterfaceAndroid::Login() {
    SendMessageToAndroid(SendAndroid::Login, "");
}

void ZelSDKInterfaceAndroid::Logout() {
    SendMessageToAndroid(SendAndroid::onLogout, "");
}

void ZelSDKInterfaceAndroid::switchAccount() {
    SendMessageToAndroid(SendAndroid::switchAccount, "");
}

void ZelSDKInterfaceAndroid::submitExtraData(const ZELUserExtraData& data) {
    SendMessageToAndroid(SendAndroid::submitExtraData, engine::json::ToJsonText(data));
}

void ZelSDKInterfaceAndroid::Exit() {
    SendMessageToAndroid(SendAndroid::Exit, "");
}

void ZelSDKInterfaceAndroid::Pay(const ZELPayParams* payParams) {
    if (!payParams) {
        engine::Log::Warning("支付失败，支付的信息 ZELPayParams 为空");
        // There is no order to quote, so both ids are empty; code 1 is the same failure code that
        // checkPayParams reports.
        if (PayResult handler = OnPayResult) handler(1, "", "");
        return;
    }
    // The check reports its own failure to OnPayResult; this line only closes the log.
    if (!checkPayParams(*payParams)) {
        engine::Log::Warning("支付失败，请检查必传参数是否正确");
        return;
    }
    // Reaching this line means the three required texts are present. The outcome is not known yet
    // and is reported later through OnPayResult.
    SendMessageToAndroid(SendAndroid::Pay, engine::json::ToJsonText(*payParams));
}

// Sent under the code payOK, with the bare order id as the body.
void ZelSDKInterfaceAndroid::SetPropDeliveredComplete(const std::string& orderId) {
    SendMessageToAndroid(SendAndroid::payOK, orderId);
}

void ZelSDKInterfaceAndroid::Gift(const std::string& msg) {
    SendMessageToAndroid(SendAndroid::Gift, msg);
}

void ZelSDKInterfaceAndroid::ShowSplash() {
    SendMessageToAndroid(SendAndroid::ShowSplash, "");
}

void ZelSDKInterfaceAndroid::ShowBanner(const std::string& msg) {
    SendMessageToAndroid(SendAndroid::BannerAD, msg);
}

void ZelSDKInterfaceAndroid::HideBanner() {
    SendMessageToAndroid(SendAndroid::HideBanner, "");
}

bool ZelSDKInterfaceAndroid::getIntersFlag() {
    return SDKCall<bool>("getIntersFlag");
}

void ZelSDKInterfaceAndroid::ShowInters() {
    SendMessageToAndroid(SendAndroid::ShowInterVideo, "");
}

bool ZelSDKInterfaceAndroid::getVideoFlag() {
    return SDKCall<bool>("getVideoFlag");
}

void ZelSDKInterfaceAndroid::ShowReward() {
    SendMessageToAndroid(SendAndroid::ShowRewardedVideo, "");
}

bool ZelSDKInterfaceAndroid::getHiddenVideoFlag() {
    return SDKCall<bool>("getHiddenVideoFlag");
}

void ZelSDKInterfaceAndroid::ShowHiddenVideo() {
    SendMessageToAndroid(SendAndroid::showHiddenVideo, "");
}

bool ZelSDKInterfaceAndroid::getBigNativeFlag() {
    return SDKCall<bool>("getBigNativeFlag");
}

void ZelSDKInterfaceAndroid::showBigNative() {
    SendMessageToAndroid(SendAndroid::showBigNative, "");
}

void ZelSDKInterfaceAndroid::hideBigNative() {
    SendMessageToAndroid(SendAndroid::hideBigNative, "");
}

bool ZelSDKInterfaceAndroid::getFloatIconFlag() {
    return SDKCall<bool>("getFloatIconFlag");
}

void ZelSDKInterfaceAndroid::ShowFloatIcon(float posx, float posy) {
    // The position is packed as JSON because a message has room for one text only;
    // ShowNativeLucency uses the same body under its own code.
    SendMessageToAndroid(SendAndroid::ShowFloatIcon, PositionBody(posx, posy));
}

void ZelSDKInterfaceAndroid::HideFloatIcon() {
    SendMessageToAndroid(SendAndroid::HideFloatIcon, "");
}

bool ZelSDKInterfaceAndroid::getNativeLucencyFlag() {
    return SDKCall<bool>("getNativeLucencyFlag");
}

void ZelSDKInterfaceAndroid::ShowNativeLucency(float posx, float posy) {
    SendMessageToAndroid(SendAndroid::ShowNativeLucency, PositionBody(posx, posy));
}

void ZelSDKInterfaceAndroid::HideNativeLucency() {
    SendMessageToAndroid(SendAndroid::HideNativeLucency, "");
}

void ZelSDKInterfaceAndroid::CentermutualPush(int valueType) {
    // One code serves all three values; the number travels as decimal text, so 2 becomes "2".
    SendMessageToAndroid(SendAndroid::SelectmutualPush, std::to_string(valueType));
}

void ZelSDKInterfaceAndroid::setGameArchive(const std::string& GameArchiveVersion, const std::string& data) {
    // Version and data share one text, joined by an underscore: version "2" and data "abc" are
    // sent as "2_abc". The order and the separator are part of the message format.
    SendMessageToAndroid(SendAndroid::setGameArchive, GameArchiveVersion + "_" + data);
}

void ZelSDKInterfaceAndroid::getGameArchive(const std::string& GameArchiveVersion) {
    SendMessageToAndroid(SendAndroid::getGameArchive, GameArchiveVersion);
}

void ZelSDKInterfaceAndroid::ClearGameArchive(const std::string& gameArchiveVersion) {
    SendMessageToAndroid(SendAndroid::ClearGameArchive, gameArchiveVersion);
}

void ZelSDKInterfaceAndroid::UmCustomEvent(const std::string& eventId, const NullableText& eventData) {
    // EventBody runs while the arguments are evaluated, outside the try block of
    // SendMessageToAndroid, so its std::invalid_argument reaches the caller and is not merely
    // logged.
    SendMessageToAndroid(SendAndroid::UmCustomEvent, EventBody(eventId, eventData));
}

void ZelSDKInterfaceAndroid::UmRegisterEvent(const std::string& eventName) {
    SendMessageToAndroid(SendAndroid::UmRegisterEvent, eventName);
}

void ZelSDKInterfaceAndroid::setUserProperty(const std::string& param) {
    SendMessageToAndroid(SendAndroid::setUserProperty, param);
}

void ZelSDKInterfaceAndroid::showProtocol() {
    SendMessageToAndroid(SendAndroid::showProtocol, "");
}

void ZelSDKInterfaceAndroid::showUserAgreement() {
    SendMessageToAndroid(SendAndroid::showUserAgreement, "");
}

void ZelSDKInterfaceAndroid::getGameObbRes(const std::string& version) {
    SendMessageToAndroid(SendAndroid::getGameObbRes, version);
}

void ZelSDKInterfaceAndroid::getBlockedWords(const std::string& words) {
    SendMessageToAndroid(SendAndroid::getBlockedWords, words);
}

int ZelSDKInterfaceAndroid::requestChannelValue() {
    // The fixed-width type matches Java's 32-bit int. A result of 0 can also mean that the call
    // failed.
    return SDKCall<std::int32_t>("requestChannelValue");
}

bool ZelSDKInterfaceAndroid::isSingleGame() {
    return SDKCall<bool>("isSingleGame");
}

void ZelSDKInterfaceAndroid::Openforum() {
    SendMessageToAndroid(SendAndroid::OpenMoment, "");
}

std::int64_t ZelSDKInterfaceAndroid::getNewTime() {
    // Asks for 64 bits, the width of a Java long; 0 is also the answer when the call throws, so a
    // caller cannot take it as a time without thought.
    return SDKCall<std::int64_t>("getNewTime");
}

void ZelSDKInterfaceAndroid::OpenMoreGame() {
    SendMessageToAndroid(SendAndroid::OpenMoreGame, "");
}

bool ZelSDKInterfaceAndroid::isSupportExit() {
    return SDKCall<bool>("isSupportExit");
}

void ZelSDKInterfaceAndroid::setVibrator(std::int64_t vibratorTime) {
    SendMessageToAndroid(SendAndroid::setVibrator, std::to_string(vibratorTime));
}

} // namespace ZelSDK
