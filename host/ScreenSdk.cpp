#include "host/ScreenSdk.h"

#include "core/GameSetting.h"
#include "host/SdkPeer.h"
#include "platform/Device.h"
#include "platform/Reflect.h"
#include "platform/Time.h"
#include "services/publisher/ZelSDKInterface.h"
#include "services/publisher/ZelSDKManager.h"
#include "ui/ToastMgr.h"

#include <sstream>

namespace host {

namespace {

// Goes through the bridge's description of a Java string, the same function that formats call
// arguments in the event lines, so a body looks alike in both places.
std::string Quoted(const std::string& text) {
    return engine::AndroidBridge::Describe(engine::JavaValue(text));
}

std::string MessageText(const SdkPeer::Message& m) {
    return std::to_string(m.code) + " " + m.msg;
}

// Default stream formatting drops trailing zeros: a scale of 1 prints as "1", where std::to_string
// would give "1.000000".
std::string Number(float value) {
    std::ostringstream s;
    s << value;
    return s.str();
}

// The command-line override wins and is marked as such; next comes the first GameSetting not
// waiting to be destroyed; with neither, a fixed text says that none is loaded.
std::string ChannelText() {
    if (const auto forced = GameSetting::ChannelOverride()) return std::string(engine::EnumName(*forced)) + " (--channel)";
    for (const GameSetting* setting : engine::Object::FindObjectsOfType<GameSetting>(true)) {
        if (!setting->IsPendingDestroy()) return std::string(engine::EnumName(setting->appChannelType));
    }
    return "Android (no GameSetting loaded)";
}

std::string BackEndText() {
    const ZelSDK::ZelSDKInterface* backEnd = ZelSDK::ZelSDKManager::ExistingInterface();
    return backEnd ? backEnd->Name() : "not chosen";
}

// A hidden request numbered 3 that has not ended reads "hidden video 3 pending"; once ended, its
// recorded result is quoted instead.
std::string VideoText() {
    const ZelSDK::ZelSDKManager::VideoRequest* video = ZelSDK::ZelSDKManager::LatestVideo();
    if (!video) return "none";
    const std::string kind = video->hidden ? "hidden video" : "video";
    if (!video->ended) return kind + " " + std::to_string(video->number) + " pending";
    return kind + " " + std::to_string(video->number) + " ended as \"" + video->endedAs + "\"";
}

std::string OrderText() {
    const ZelSDK::ZELPayParams* order = ZelSDK::ZelSDKManager::PendingOrder();
    if (!order) return "none";
    return order->productId.value_or("(no product)") + " (extension " + order->extension.value_or("null") + ")";
}

} // namespace

// The peer is reset and installed before the options are checked, so a false return still leaves a
// fresh peer in place. The platform is applied before the channel is parsed, so a bad channel name
// fails with the platform already set and the channel override untouched.
bool SetUpSdk(const Options& options, std::string& error) {
    SdkPeer& peer = SdkPeer::Instance();
    peer.Reset();
    peer.Install();
    // Android stands when the option is empty; PlatformFromName is then not consulted.
    engine::RuntimePlatform platform = engine::RuntimePlatform::Android;
    if (!options.platform.empty() && !engine::Device::PlatformFromName(options.platform, platform)) {
        error = "--platform: expected Android, Editor or Other, got '" + options.platform + "'";
        return false;
    }
    engine::Device::SetPlatform(platform);
    std::optional<GameSetting::ChannelType> channel;
    if (!options.channel.empty()) {
        GameSetting::ChannelType type{};
        if (!engine::EnumFromName(options.channel, type)) {
            error = "--channel: expected Android, Ios, WeiXin, TiKTok or NoAd, got '" + options.channel + "'";
            return false;
        }
        channel = type;
    }
    // Called even without a --channel value: the empty optional then replaces whatever override
    // was set earlier.
    GameSetting::OverrideChannel(channel);
    return true;
}

Root SdkRoot() {
    Root root;
    root.usage = "sdk.sent | sdk.last | sdk.login | ...";
    root.get = [](const Expr& e) {
        if (!e.args.empty()) return Eval::Fail("sdk: expected sdk.NAME, with no words after it");
        const SdkPeer& peer = SdkPeer::Instance();
        const std::string& p = e.path;
        if (p == "sent") {
            std::string all;
            // The separator is added only once there is text before it: two messages give "5 a | 7
            // b".
            for (const SdkPeer::Message& m : peer.Messages())
                all += (all.empty() ? "" : " | ") + MessageText(m);
            return Eval::Value(all);
        }
        if (p == "sent.count") return Eval::Value(std::to_string(peer.MessageCount()));
        // The three names share one lookup, so asking for any of them before the first message
        // fails with an error that names the exact path asked for.
        if (p == "last" || p == "last.code" || p == "last.msg") {
            const SdkPeer::Message* last = peer.LastMessage();
            if (!last) return Eval::Fail("sdk." + p + ": the game has sent no message to the SDK");
            if (p == "last.code") return Eval::Value(std::to_string(last->code));
            if (p == "last.msg") return Eval::Value(last->msg);
            return Eval::Value(MessageText(*last));
        }
        if (p == "login") return Eval::Value(ZelSDK::ZelSDKManager::IsLogin ? "true" : "false");
        if (p == "backEnd") return Eval::Value(BackEndText());
        if (p == "channel") return Eval::Value(ChannelText());
        if (p == "platform") return Eval::Value(engine::Device::PlatformName(engine::Device::Platform()));
        if (p == "calls.count") return Eval::Value(std::to_string(peer.CallCount()));
        return Eval::Fail(
            "sdk: unknown value '" + p +
            "' (values: sent, sent.count, last, last.code, last.msg, login, backEnd, channel, platform, calls.count)");
    };
    return root;
}

std::string SdkScreenSection() {
    const SdkPeer& peer = SdkPeer::Instance();
    const std::string* toast = ToastMgr::Current();
    // The section stays out only while all three hold: no back end exists, the peer has counted no
    // call, and no toast is up. One of them changing is enough to print it.
    if (!ZelSDK::ZelSDKManager::ExistingInterface() && peer.CallCount() == 0 && !toast) return {};
    std::ostringstream s;
    s << "  platform: " << engine::Device::PlatformName(engine::Device::Platform()) << "\n";
    s << "  channel: " << ChannelText() << "\n";
    s << "  back end: " << BackEndText() << "\n";
    s << "  login: " << (ZelSDK::ZelSDKManager::IsLogin ? "yes" : "no") << "\n";
    s << "  time scale: " << Number(engine::Time::timeScale()) << "\n";
    s << "  video: " << VideoText() << "\n";
    s << "  order: " << OrderText() << "\n";
    const auto& messages = peer.Messages();
    constexpr std::size_t kShown = 5;
    s << "  last messages:";
    if (messages.empty()) s << " none";
    s << "\n";
    // Starts five from the end: with 8 messages the index begins at 3. The size test comes before
    // the subtraction because the type is unsigned, and 3 - 5 would wrap to a huge index.
    for (std::size_t i = messages.size() > kShown ? messages.size() - kShown : 0; i < messages.size(); ++i)
        s << "    " << messages[i].code << " " << Quoted(messages[i].msg) << "\n";
    s << "  toast: " << (toast ? *toast : std::string("none")) << "\n";
    return s.str();
}

EventWatch SdkWatch() {
    // The first look reports everything since the run's start (the peer starts afresh with it).
    std::uint64_t seenCalls = 0;
    std::size_t seenToasts = 0;
    return [seenCalls, seenToasts](std::vector<std::string>& lines) mutable {
        const SdkPeer& peer = SdkPeer::Instance();
        for (const SdkPeer::Call& c : peer.Calls()) {
            if (c.number <= seenCalls) continue;
            seenCalls = c.number;
            const engine::JavaCall& call = c.call;
            // Only a successful two-argument call counts as a message. A failed one takes the next
            // branch instead, so that its outcome is printed.
            const bool message = call.kind == engine::JavaCall::Kind::Call && call.member == "ReciveMessageFromOrvex" &&
                                 call.args.size() == 2 && !c.failed;
            if (message) {
                lines.push_back("sdk sent " + engine::AndroidBridge::Describe(call.args[0]) + " " +
                                engine::AndroidBridge::Describe(call.args[1]));
            } else if (c.failed) {
                lines.push_back("sdk call " + engine::AndroidBridge::Describe(call) + " " + c.outcome);
            } else {
                lines.push_back("sdk call " + engine::AndroidBridge::Describe(call) + " -> " + c.outcome);
            }
        }
        // Raises the mark to the peer's total, so calls that were counted but are not in the list
        // are passed over too.
        if (seenCalls < peer.CallCount()) seenCalls = peer.CallCount();
        // Compares the count and not the text, so the same toast shown again still gives a line.
        if (ToastMgr::ShownCount() != seenToasts) {
            seenToasts = ToastMgr::ShownCount();
            lines.push_back("toast " + ToastMgr::LastShown());
        }
    };
}

// `handled` tells the caller whether the verb belongs here; a false result with `handled` false
// means that another handler may try the words. `extra` exists only to catch a fourth word, so
// "flag a b c" is rejected.
bool AnswerSdkPeer(const std::string& words, bool& handled, std::string& error) {
    handled = false;
    std::istringstream in(words);
    std::string verb, name, value, extra;
    in >> verb >> name >> value >> extra;
    if (verb == "flag") {
        handled = true;
        if (name.empty() || value.empty() || !extra.empty()) {
            error = "sdk flag: expected sdk flag NAME VALUE, found 'sdk " + words + "'";
            return false;
        }
        // The right side runs only when SetGetter fails: it puts the command's name before the
        // error SetGetter wrote, and the comma makes the whole expression false.
        return SdkPeer::Instance().SetGetter(name, value, error) || (error = "sdk flag: " + error, false);
    }
    if (verb == "fail") {
        handled = true;
        // Since words are read in order, a non-empty `value` already means there is too much after
        // the name.
        if (name.empty() || !value.empty()) {
            error = "sdk fail: expected sdk fail NAME (a Java method, static field or class), found 'sdk " + words + "'";
            return false;
        }
        SdkPeer::Instance().FailNext(name);
        return true;
    }
    return false;
}

} // namespace host
