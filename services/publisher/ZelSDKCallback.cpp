/*
 * Receives SDK messages as JSON text, checks them and hands them to the back end's handlers.
 * recieveMessageFromAndroid reads the outer object, Dowork picks the case by type and parses the
 * inner body where that type has one, and a relay calls the matching handler. The parsing helpers
 * report a broken rule by throwing Dropped, which the entry method catches and logs. Bodies are
 * read completely before their relay is called, so a bad field never leads to a half-filled call.
 */
#include "services/publisher/ZelSDKCallback.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "services/publisher/FromAndroid.h"
#include "services/publisher/ZelSDKInterface.h"
#include "services/publisher/ZelSDKManager.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace ZelSDK {

// Shared by InitCallback, Awake and OnDestroy, so a receiver is registered whether the facade or a
// scene made it.
engine::InstanceSlot<ZelSDKCallback> ZelSDKCallback::_instance{"ZelSDKCallback"};

NIBU_COMPONENT(ZelSDKCallback);

namespace {

using engine::json::Tree;

// A message that breaks a rule of the receiver; `rule` is what the message should have been.
struct Dropped {
    // Becomes the middle of the error log, between the "message dropped" prefix and the shortened
    // message.
    std::string rule;
};

// Being noreturn, it lets callers use a value right after the check, as IntegerOf does when it
// dereferences `found`.
[[noreturn]] void Drop(std::string rule) {
    throw Dropped{std::move(rule)};
}

// What a value is, cut short: a hostile message may be a megabyte long.
std::string Shown(std::string_view text) {
    // Counted in bytes: a text of 200 bytes is shown as its first 80 followed by "... (200
    // bytes)".
    constexpr std::size_t kShown = 80;
    if (text.size() <= kShown) return std::string(text);
    return std::string(text.substr(0, kShown)) + "... (" + std::to_string(text.size()) + " bytes)";
}

// Serves both the outer message and the bodies inside it; `what` names the one at fault in the
// log. The limits apply afresh to each parse.
Tree ParseObject(std::string_view text, std::string_view what) {
    engine::json::ParseOptions options;
    options.maxBytes = ZelSDKCallback::kMaxMessageBytes;
    options.maxDepth = ZelSDKCallback::kMaxDepth;
    std::string error;
    std::optional<Tree> tree = engine::json::ParseTree(text, &error, options);
    if (!tree) Drop(std::string(what) + " is not JSON (" + error + ")");
    // Valid JSON such as [1] or 7 gets this far, but the key lookups that follow need an object.
    if (!tree->is_object())
        Drop(std::string(what) + " is not a JSON object (found " + engine::json::detail::Describe(*tree) + ")");
    return std::move(*tree);
}

// A value as an error shows it: a text quoted and cut short, anything else described.
std::string Found(const Tree& value) {
    if (value.is_string()) return "the text \"" + Shown(value.get_ref<const std::string&>()) + "\"";
    return Shown(engine::json::detail::Describe(value));
}

// A 32-bit integer written in decimal: an optional minus and digits, nothing else.
std::optional<int> IntegerText(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so p must reach the end: "-5" gives
    // -5, while "2.0" stops at the dot and "12a" at the letter. A value such as "2147483648" fails
    // through ec.
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return value;
}

// A value read "as text, parsed as an integer": a JSON integer number or a text of digits, within
// 32 bits. A fraction ("2.0", 2.0) is not an integer.
int IntegerOf(const Tree& object, const char* key, std::string_view where) {
    const auto found = object.find(key);
    if (found == object.end()) Drop(std::string(where) + " has no \"" + key + "\"");
    const Tree& value = *found;
    std::optional<int> parsed;
    if (value.is_number_integer()) {
        const auto wide = value.get<long long>();
        // Large unsigned values are tested as unsigned first, because 18446744073709551615 read as
        // long long would become -1 and pass the range check below.
        if (value.is_number_unsigned() &&
            value.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
            parsed.reset();
        else if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max())
            parsed = static_cast<int>(wide);
    } else if (value.is_string()) {
        parsed = IntegerText(value.get_ref<const std::string&>());
    }
    // One exit for every refusal: a fraction, boolean, null, object or array, a number out of
    // range, or a text that is not an integer.
    if (!parsed) Drop(std::string(where) + " \"" + key + "\" is not a 32-bit integer (found " + Found(value) + ")");
    return *parsed;
}

// A value read as text: a JSON string, or a number as it is written.
std::optional<std::string> TextOf(const Tree& value) {
    if (value.is_string()) return value.get<std::string>();
    // dump() writes 12 as "12" and true as "true". Fractions, null, objects and arrays give
    // nothing, and the caller decides what that means.
    if (value.is_number_integer() || value.is_boolean()) return value.dump();
    return std::nullopt;
}

// A null value is refused like a missing key, but an empty string counts as a text and passes.
std::string RequiredText(const Tree& object, const char* key, std::string_view where) {
    const auto found = object.find(key);
    if (found == object.end()) Drop(std::string(where) + " has no \"" + key + "\"");
    std::optional<std::string> text = TextOf(*found);
    if (!text)
        Drop(std::string(where) + " \"" + key + "\" is not a text (found " + Shown(engine::json::detail::Describe(*found)) + ")");
    return std::move(*text);
}

// A text that is left null when the key is missing or null.
std::optional<std::string> OptionalText(const Tree& object, const char* key, std::string_view where) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    std::optional<std::string> text = TextOf(*found);
    // Only absence and null are forgiven; a value of the wrong kind still drops the whole message.
    if (!text)
        Drop(std::string(where) + " \"" + key + "\" is not a text (found " + Shown(engine::json::detail::Describe(*found)) + ")");
    return text;
}

// Case is ignored, so "True" is accepted, but the text must match exactly: "1" or " true" gives
// nothing.
std::optional<bool> FlagText(std::string_view text) {
    std::string lower = engine::text::ToLowerAscii(text);
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

AdParams AdParamsOf(const Tree& body) {
    constexpr std::string_view where = "the advert body";
    AdParams params;
    params.platform = "android";
    // An empty adCode is treated like a missing one and leaves the AdParams default; `error` below
    // follows the same rule.
    if (std::optional<std::string> code = OptionalText(body, "adCode", where); code && !code->empty())
        params.adCode = std::move(code);
    // Assigned in either case, so a missing adSource overwrites the default with null and an empty
    // one is kept as empty.
    params.adSource = OptionalText(body, "adSource", where);
    // contains() is also true for a null value, so "adType": null drops the message, while an
    // absent key keeps the default.
    if (body.contains("adType")) params.adType = IntegerOf(body, "adType", where);
    if (body.contains("adStatus")) params.adStatus = IntegerOf(body, "adStatus", where);
    if (std::optional<std::string> error = OptionalText(body, "error", where); error && !error->empty())
        params.error = std::move(error);
    return params;
}

} // namespace

ZelSDKCallback& ZelSDKCallback::InitCallback() {
    if (ZelSDKCallback* receiver = _instance) return *receiver;
    engine::GameObject& go = engine::GameObject::Create("ZelReceive");
    ZelSDKCallback* receiver = go.AddComponent<ZelSDKCallback>();
    _instance.Claim(receiver);
    // Without this the receiver would go away with the scene it was made in, and later SDK
    // messages would find no object.
    engine::Object::DontDestroyOnLoad(go);
    return *receiver;
}

void ZelSDKCallback::Awake() {
    // The slot is claimed only when empty, so a second receiver does not displace the first.
    if (!_instance) _instance.Claim(this);
}

void ZelSDKCallback::OnDestroy() {
    _instance.Release(this);
}

void ZelSDKCallback::recieveMessageFromAndroid(std::string data) {
    try {
        const Tree message = ParseObject(data, "the message");
        // The type may be a number or a text, so 3 and "3" select the same case.
        const int type = IntegerOf(message, "type", "the message");
        const auto msg = message.find("msg");
        if (msg == message.end()) Drop("the message has no \"msg\"");
        // Bodies travel as JSON text inside a JSON string, not as nested objects, so msg must be a
        // string here and is parsed a second time in Dowork.
        if (!msg->is_string())
            Drop("the message's \"msg\" is not a text (found " + Shown(engine::json::detail::Describe(*msg)) + ")");
        Dowork(type, msg->get_ref<const std::string&>());
    } catch (const Dropped& dropped) {
        engine::Log::Error("ZelSDKCallback: message dropped: " + dropped.rule + ": " + Shown(data));
    }
}

void ZelSDKCallback::Dowork(int Type, const std::string& msg) {
    engine::Log::Info("Orvex ======== ZLRSDK ======== 回调  type" + std::to_string(Type) + "  msg:" + Shown(msg));
    switch (Type) {
    case FromAndroid::InitSDKSuccessful:
        OnInitSDKSuccessful();
        break;
    case FromAndroid::InitSDKFail:
        OnInitSDKFail();
        break;
    case FromAndroid::LoginSuccess:
        ZelSDKManager::Instance();
        // Set before the relay, so a handler that reads IsLogin already sees the new state; LogOut
        // keeps the same order.
        ZelSDKManager::IsLogin = true;
        OnLoginSuccess();
        break;
    case FromAndroid::LoginFail:
        OnLoginFail();
        break;
    case FromAndroid::PayResult: {
        const Tree body = ParseObject(msg, "the pay body");
        // The result code is passed on unchanged; its meaning is left to the handler.
        const int code = IntegerOf(body, "payResult", "the pay body");
        const std::string productId = RequiredText(body, "productId", "the pay body");
        const std::string orderId = RequiredText(body, "orderId", "the pay body");
        OnPayResult(code, productId, orderId);
        break;
    }
    case FromAndroid::onRedeemResult: {
        const Tree body = ParseObject(msg, "the redeem body");
        const auto number = body.find("propNumber");
        if (number == body.end()) Drop("the redeem body has no \"propNumber\"");
        // Stricter than IntegerOf: the text "5" is refused and only a JSON integer within 32 bits
        // passes. The separate unsigned test catches values that would wrap to a small number when
        // read as long long.
        if (!number->is_number_integer() || number->get<long long>() < std::numeric_limits<int>::min() ||
            number->get<long long>() > std::numeric_limits<int>::max() ||
            (number->is_number_unsigned() &&
             number->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max())))
            Drop("the redeem body's \"propNumber\" is not a JSON integer (found " + Found(*number) + ")");
        const std::string propType = RequiredText(body, "propType", "the redeem body");
        const std::string text = RequiredText(body, "msg", "the redeem body");
        OnRedeemResult(static_cast<int>(number->get<long long>()), propType, text);
        break;
    }
    case FromAndroid::onResult:
        // The body is passed on as raw text; nothing in it is parsed or checked here.
        OnRewardVideo(msg);
        break;
    case FromAndroid::onResourceResult:
        OnResourceResult(msg);
        break;
    case FromAndroid::LogOut:
        ZelSDKManager::Instance();
        ZelSDKManager::IsLogin = false;
        OnLoginOut();
        break;
    case FromAndroid::onSwitchAccount:
        OnSwitchAccount();
        break;
    case FromAndroid::getGameArchive:
        // Only the log is shortened; the handler receives the whole archive text.
        engine::Log::Info("msg::::::::::存档" + Shown(msg));
        OnGetGameArchiveSuccessful(msg);
        break;
    case FromAndroid::OnSelectResult: {
        const std::size_t cut = msg.find('_');
        std::optional<bool> first, second;
        if (cut != std::string::npos) {
            // For "true_false", cut is 4 and next is npos, so the second flag is the rest of the
            // text. For "true_false_x", next is 10 and the length is 10 - 4 - 1 = 5, giving
            // "false"; anything after the second underscore is ignored.
            const std::size_t next = msg.find('_', cut + 1);
            first = FlagText(std::string_view(msg).substr(0, cut));
            second =
                FlagText(std::string_view(msg).substr(cut + 1, next == std::string::npos ? std::string::npos : next - cut - 1));
        }
        // Without an underscore both flags are still empty, so that case ends here too.
        if (!first || !second) Drop("the blocked-word answer is not two flags joined by \"_\" (true_false)");
        OnBlockedWordsResult(*first, *second);
        break;
    }
    case FromAndroid::onAdResult:
        OnAdStatusResult(AdParamsOf(ParseObject(msg, "the advert body")));
        break;
    default: // 4, 11 and codes the game does not know
        break;
    }
}

// Each relay copies the handler before calling it: a handler may replace its own slot.
void ZelSDKCallback::OnInitSDKSuccessful() {
    // The back end is asked for at each call, so a handler set or changed between messages takes
    // effect with the next one.
    if (auto handler = ZelSDKManager::_zelSDKInterface().OnInitSDKSuccessful) handler();
}

void ZelSDKCallback::OnInitSDKFail() {
    if (auto handler = ZelSDKManager::_zelSDKInterface().OnInitSDKFail) handler();
}

void ZelSDKCallback::OnLoginSuccess() {
    if (auto handler = ZelSDKManager::_zelSDKInterface().OnLoginSuccess) handler();
}

void ZelSDKCallback::OnLoginFail() {
    if (auto handler = ZelSDKManager::_zelSDKInterface().OnLoginFail) handler();
}

void ZelSDKCallback::OnLoginOut() {
    if (auto handler = ZelSDKManager::_zelSDKInterface().OnLoginOut) handler();
}

void ZelSDKCallback::OnSwitchAccount() {
    if (auto handler = ZelSDKManager::_zelSDKInterface().OnSwitchAccount) handler();
}

void ZelSDKCallback::OnPayResult(int code, const std::string& productId, const std::string& orderId) {
    if (auto handler = ZelSDKManager::_zelSDKInterface().OnPayResult) handler(code, productId, orderId);
}

void ZelSDKCallback::OnRedeemResult(int propNumber, const std::string& propType, const std::string& msg) {
    if (auto handler = ZelSDKManager::_zelSDKInterface().OnRedeemResult) handler(propNumber, propType, msg);
}

void ZelSDKCallback::OnResourceResult(const std::string& msg) {
    if (auto handler = ZelSDKManager::_zelSDKInterface().OnResourceResult) handler(msg);
}

void ZelSDKCallback::OnRewardVideo(const std::string& code) {
    if (auto handler = ZelSDKManager::_zelSDKInterface().OnRewardVideo) handler(code);
}

void ZelSDKCallback::OnGetGameArchiveSuccessful(const std::string& msg) {
    // The slot is named OnGameArchiveResult, unlike this relay.
    if (auto handler = ZelSDKManager::_zelSDKInterface().OnGameArchiveResult) handler(msg);
}

void ZelSDKCallback::OnBlockedWordsResult(bool reqSuccess, bool isContain) {
    if (auto handler = ZelSDKManager::_zelSDKInterface().OnBlockedWordsResult) handler(reqSuccess, isContain);
}

void ZelSDKCallback::OnAdStatusResult(const AdParams& params) {
    ZelSDKInterface& backEnd = ZelSDKManager::_zelSDKInterface();
    // Taking the slot by value makes the copy that the other relays make with `auto handler`; an
    // unset slot is skipped.
    auto relay = [&params](auto slot) {
        if (slot) slot(params);
    };
    // A body without adType arrives with the AdParams default, and that default decides the route.
    switch (params.adType) {
    case AdParams::AD_TYPE_SPLASH:
        relay(backEnd.OnSplashResult);
        break;
    case AdParams::AD_TYPE_BANNER:
        relay(backEnd.OnBannerResult);
        break;
    case AdParams::AD_TYPE_INTERSTITIAL:
        relay(backEnd.OnIntersResult);
        break;
    case AdParams::AD_TYPE_VIDEO:
        relay(backEnd.OnVideoResult);
        break;
    case AdParams::AD_TYPE_NATIVEBIG:
        relay(backEnd.OnNativeResult);
        break;
    case AdParams::AD_TYPE_FLOAT_ICON:
        relay(backEnd.OnFloatIconResult);
        break;
    case AdParams::AD_TYPE_NATIVE_LUCENCY:
        relay(backEnd.OnNativeLucencyResult);
        break;
    default:
        break;
    }
}

} // namespace ZelSDK
