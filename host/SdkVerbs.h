#pragma once
// The host's incoming SDK verbs: answers of the publisher's Android side, sent as engine messages to
// "ZelReceive" and delivered between frames, as the SDK does on a phone.

#include <string>

namespace host {

/// Builds the SDK's JSON for `sdk WORDS` and queues it for "ZelReceive":
///   send TEXT                     the raw text
///   login ok|fail, logout, init ok|fail, switch
///   video CODE                    type 7 ("finished" is "1", "failed" is "0")
///   pay CODE PRODUCT ORDER        type 5
///   redeem NUMBER TYPE MSG        type 6
///   ad TYPE STATUS [CODE]         type 14
///   order PRODUCT [PRICE]         not an answer: the facade's PayCall, its outcome recorded (ScreenLaunch.h)
/// False, with `error` set, for words it does not know.
bool SendSdkAnswer(const std::string& words, std::string& error);

/// The SDK's JSON text for a type and a msg text.
std::string SdkMessage(int type, const std::string& msg);

} // namespace host
