#pragma once
// The publisher's Android side as the host simulates it: the Java side behind engine::AndroidBridge.
// It records every call in order, answers the argument-less getters as a script set them (the
// advert flags true until told otherwise) and fails the next call of a name when asked. A failed
// call throws a Java exception into the game, as a broken SDK call does on a phone. The game's
// messages to the SDK ("ReciveMessageFromOrvex(code, msg)") are kept as messages for the
// `sdk.sent` and `sdk.last` roots and the event log. "moveTaskToBack" also reaches the device.
//
// Answers from the SDK to the game travel by engine message to "ZelReceive"; this peer sends none.

#include "platform/AndroidBridge.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {

class SdkPeer : public engine::JavaSide {
  public:
    /// One call the game made, with what the peer did.
    struct Call {
        std::uint64_t number = 0; ///< 1 for the first call of the run
        engine::JavaCall call;
        std::string outcome; ///< the answer as text ("true", "ok"), or "failed: CLASS: MESSAGE"
        bool failed = false;
    };
    /// One message the game sent to the SDK (a ReciveMessageFromOrvex call that went through).
    struct Message {
        std::uint64_t number = 0; ///< 1 for the first message of the run
        int code = 0;
        std::string msg;
    };

    /// The peer the host installs; Reset() gives it a fresh run.
    static SdkPeer& Instance();
    /// Installs this peer as the bridge's Java side (Uninstall removes it when it is the one).
    void Install();
    void Uninstall();

    engine::JavaValue Answer(const engine::JavaCall& call) override;

    /// Every call since the last Reset, oldest first (at most kCallsKept).
    const std::deque<Call>& Calls() const { return calls_; }
    /// Every message since the last Reset, oldest first (at most kCallsKept).
    const std::deque<Message>& Messages() const { return messages_; }
    /// The newest message, or null before the first.
    const Message* LastMessage() const { return messages_.empty() ? nullptr : &messages_.back(); }
    std::uint64_t CallCount() const { return callCount_; }
    std::uint64_t MessageCount() const { return messageCount_; }
    static constexpr std::size_t kCallsKept = 4096;

    /// Sets a getter's answer from text: "true"/"false" for the flags and isSingleGame and
    /// isSupportExit, a whole number for requestChannelValue and getNewTime. False with `error`
    /// set for an unknown getter or a value of the wrong shape.
    bool SetGetter(const std::string& name, const std::string& value, std::string& error);
    /// The getter's answer now, as text ("true", "0"); empty for an unknown getter.
    std::string GetterText(const std::string& name) const;
    /// The getters' names, in the order the screen shows them.
    static const std::vector<std::string>& GetterNames();
    /// The next call of `name` (a method, a static field or a class to construct) throws.
    void FailNext(const std::string& name);
    /// Names whose next call will fail, sorted.
    std::vector<std::string> PendingFailures() const;

    /// Calls, messages, failures and getters back to a fresh run's.
    void Reset();

  private:
    std::deque<Call> calls_;
    std::deque<Message> messages_;
    std::uint64_t callCount_ = 0;
    std::uint64_t messageCount_ = 0;
    std::int64_t nextObject_ = 1;
    std::map<std::string, int> failNext_;              ///< name -> calls still to fail
    std::map<std::string, engine::JavaValue> getters_; ///< set answers; absent: the default
};

} // namespace host
