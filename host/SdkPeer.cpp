/*
 * Plays the Java side for the game's bridge calls and keeps a log of them. Answer numbers each
 * call, then honours a pending failure, then works out a value by the kind of call, and records
 * the outcome before it returns or throws, so failed calls are in the log too. SetGetter and
 * FailNext edit the two maps that Answer consults, getters_ and failNext_; the kGetters table
 * supplies the answer for a known getter that no script has set.
 */
#include "host/SdkPeer.h"

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Device.h"
#include "platform/Log.h"

#include <charconv>

namespace host {

namespace {

constexpr const char* kActivityClass = "org.nibu.engine.NibuActivity";
constexpr const char* kMessageMethod = "ReciveMessageFromOrvex";

// The type decides both the default answer and which texts SetGetter accepts for the getter.
struct GetterDefault {
    const char* name;
    engine::JavaType type;
};

// The advert flags answer true until a script says otherwise, so a run shows adverts.
const GetterDefault kGetters[] = {
    {"getIntersFlag", engine::JavaType::Bool},      {"getVideoFlag", engine::JavaType::Bool},
    {"getHiddenVideoFlag", engine::JavaType::Bool}, {"getBigNativeFlag", engine::JavaType::Bool},
    {"getFloatIconFlag", engine::JavaType::Bool},   {"getNativeLucencyFlag", engine::JavaType::Bool},
    {"requestChannelValue", engine::JavaType::Int}, {"isSingleGame", engine::JavaType::Bool},
    {"isSupportExit", engine::JavaType::Bool},      {"getNewTime", engine::JavaType::Long},
};

// The pointer leads into the static table, so it stays valid; null means the name is no known
// getter.
const GetterDefault* FindGetter(const std::string& name) {
    for (const GetterDefault& g : kGetters) {
        if (name == g.name) return &g;
    }
    return nullptr;
}

// Flags in the table start true, isSingleGame and isSupportExit included. The Long is worked out
// from engine::Clock on each call, not stored, so it moves with that clock until a script sets a
// fixed value.
engine::JavaValue DefaultAnswer(const GetterDefault& getter) {
    switch (getter.type) {
    case engine::JavaType::Bool:
        return true;
    case engine::JavaType::Int:
        return std::int32_t{0};
    case engine::JavaType::Long:
        // The SDK's clock: the device's local time in milliseconds since 1970.
        return (engine::Clock::Now().Ticks() - engine::DateTime::kUnixEpochTicks) / engine::TimeSpan::TicksPerMillisecond;
    default:
        return {};
    }
}

// Fallback for names outside kGetters, chosen by the type the caller expects; here a Bool is
// false, not true. The explicit integer widths matter, because AndroidBridge::Invoke compares the
// exact type held.
engine::JavaValue DefaultFor(engine::JavaType type) {
    switch (type) {
    case engine::JavaType::Bool:
        return false;
    case engine::JavaType::Int:
        return std::int32_t{0};
    case engine::JavaType::Long:
        return std::int64_t{0};
    case engine::JavaType::String:
        return std::string();
    default:
        return {};
    }
}

} // namespace

SdkPeer& SdkPeer::Instance() {
    static SdkPeer peer;
    return peer;
}

void SdkPeer::Install() {
    engine::AndroidBridge::SetJavaSide(this);
}

void SdkPeer::Uninstall() {
    // A different Java side installed in the meantime is left in place.
    if (engine::AndroidBridge::CurrentJavaSide() == this) engine::AndroidBridge::SetJavaSide(nullptr);
}

const std::vector<std::string>& SdkPeer::GetterNames() {
    // Built once, on first use, so the returned reference stays valid and the names keep the
    // table's order.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const GetterDefault& g : kGetters)
            out.emplace_back(g.name);
        return out;
    }();
    return names;
}

engine::JavaValue SdkPeer::Answer(const engine::JavaCall& call) {
    Call record;
    record.number = ++callCount_;
    record.call = call;
    // A construction is matched by its class name, anything else by its member alone, so a failure
    // asked for getVideoFlag hits that method whatever class the call names.
    const std::string name = call.kind == engine::JavaCall::Kind::New ? call.className : call.member;

    // Drops the oldest record beyond kCallsKept while the numbers run on: call 4097 pushes out
    // call 1, and the front of the list is then number 2.
    const auto keep = [this](Call r) {
        calls_.push_back(std::move(r));
        if (calls_.size() > kCallsKept) calls_.pop_front();
    };

    // Checked before the call has any effect, so a failed message is not kept in messages_ and a
    // failed moveTaskToBack does not reach the device. The entry goes when its count hits zero:
    // after two FailNext calls for a name, two calls throw and the third is answered.
    if (auto fail = failNext_.find(name); fail != failNext_.end()) {
        if (--fail->second <= 0) failNext_.erase(fail);
        record.failed = true;
        record.outcome = "failed: java.lang.RuntimeException: the SDK peer was told to fail " + name;
        keep(record);
        throw engine::AndroidJavaException("java.lang.RuntimeException", "the SDK peer was told to fail " + name);
    }

    engine::JavaValue answer;
    switch (call.kind) {
    case engine::JavaCall::Kind::New:
        // Ids start at 1 because AndroidBridge::Describe prints a reference with id 0 as null.
        answer = engine::JavaObjectRef{nextObject_++, call.className};
        break;
    case engine::JavaCall::Kind::GetStatic:
        // The only static field with an answer; another class or member fails as a missing Java
        // field would. Each read takes a fresh object id.
        if (call.className == engine::AndroidBridge::kPlayerClass && call.member == "currentActivity") {
            answer = engine::JavaObjectRef{nextObject_++, kActivityClass};
        } else {
            record.failed = true;
            record.outcome = "failed: java.lang.NoSuchFieldError: " + call.member;
            keep(record);
            throw engine::AndroidJavaException("java.lang.NoSuchFieldError", call.className + "." + call.member);
        }
        break;
    case engine::JavaCall::Kind::Call:
        if (call.member == kMessageMethod) {
            // Exactly an Int followed by a String. A Long code does not pass, and the std::get
            // calls below rely on this check.
            const bool shaped = call.args.size() == 2 && std::holds_alternative<std::int32_t>(call.args[0]) &&
                                std::holds_alternative<std::string>(call.args[1]);
            if (!shaped) {
                record.failed = true;
                record.outcome = "failed: java.lang.NoSuchMethodError: " + engine::AndroidBridge::Describe(call);
                keep(record);
                throw engine::AndroidJavaException("java.lang.NoSuchMethodError", engine::AndroidBridge::Describe(call));
            }
            Message m;
            // Messages have their own count, so a message's number differs from its call's number
            // once other calls have been made.
            m.number = ++messageCount_;
            m.code = std::get<std::int32_t>(call.args[0]);
            m.msg = std::get<std::string>(call.args[1]);
            messages_.push_back(std::move(m));
            if (messages_.size() > kCallsKept) messages_.pop_front();
        } else if (call.member == "moveTaskToBack") {
            engine::Device::MoveTaskToBack();
        }
        // A set answer must be looked up before the table, or the default would hide it. For a
        // known getter the table's type counts, not call.result; if the two differ, Invoke throws
        // a ClassCastException. A Void call keeps the empty answer that Invoke expects of it.
        if (call.result != engine::JavaType::Void) {
            if (auto set = getters_.find(call.member); set != getters_.end())
                answer = set->second;
            else if (const GetterDefault* g = FindGetter(call.member))
                answer = DefaultAnswer(*g);
            else
                answer = DefaultFor(call.result);
        }
        break;
    }
    // Describe adds type marks, so a Long 5 is logged as "5L", while GetterText gives plain "5".
    record.outcome = call.result == engine::JavaType::Void ? "ok" : engine::AndroidBridge::Describe(answer);
    keep(std::move(record));
    return answer;
}

// A refused name or value leaves the earlier answer in place, since getters_ is written only after
// the checks.
bool SdkPeer::SetGetter(const std::string& name, const std::string& value, std::string& error) {
    const GetterDefault* getter = FindGetter(name);
    if (!getter) {
        error = "unknown SDK getter '" + name + "' (expected one of:";
        for (const GetterDefault& g : kGetters)
            error += std::string(" ") + g.name;
        error += ")";
        return false;
    }
    if (getter->type == engine::JavaType::Bool) {
        if (value != "true" && value != "false") {
            error = "SDK getter " + name + " answers true or false, found '" + value + "'";
            return false;
        }
        getters_[name] = value == "true";
        return true;
    }
    std::int64_t number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The text is read as 64 bits first, so 3000000000 parses but is refused for an Int getter.
    // Comparing the end pointer refuses trailing characters such as the "x" in "12x".
    const bool fits = getter->type == engine::JavaType::Long || (number >= INT32_MIN && number <= INT32_MAX);
    if (ec != std::errc() || end != value.data() + value.size() || !fits) {
        error = "SDK getter " + name + " answers a whole number" +
                (getter->type == engine::JavaType::Int ? std::string(" (32-bit)") : std::string()) + ", found '" + value + "'";
        return false;
    }
    // The cast makes the variant hold an Int; a stored Long would fail Invoke's type check when
    // the game asks.
    if (getter->type == engine::JavaType::Int)
        getters_[name] = static_cast<std::int32_t>(number);
    else
        getters_[name] = number;
    return true;
}

std::string SdkPeer::GetterText(const std::string& name) const {
    const GetterDefault* getter = FindGetter(name);
    if (!getter) return {};
    const auto set = getters_.find(name);
    // Same precedence as in Answer: the set value first, then the table's default.
    const engine::JavaValue value = set != getters_.end() ? set->second : DefaultAnswer(*getter);
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const std::int64_t* l = std::get_if<std::int64_t>(&value)) return std::to_string(*l);
    return {};
}

// A new entry starts at zero, so the first request makes it 1 and repeats add up. Names are not
// checked, and one that is never called stays pending until Reset.
void SdkPeer::FailNext(const std::string& name) {
    ++failNext_[name];
}

std::vector<std::string> SdkPeer::PendingFailures() const {
    std::vector<std::string> out;
    // The map's key order gives the sorting; a name with two failures left is listed twice.
    for (const auto& [name, count] : failNext_) {
        for (int i = 0; i < count; ++i)
            out.push_back(name);
    }
    return out;
}

// Object ids restart at 1 too, so equal runs log equal text. Whether the peer is installed does
// not change.
void SdkPeer::Reset() {
    calls_.clear();
    messages_.clear();
    callCount_ = 0;
    messageCount_ = 0;
    nextObject_ = 1;
    failNext_.clear();
    getters_.clear();
}

} // namespace host
