#pragma once
// The publisher SDK as the host shows and drives it: the run's SDK set-up (--channel,
// --platform, a fresh SDK peer), the `sdk` root, the `sdk` part of `screen`, its event lines, and
// the script answers `sdk flag NAME VALUE` and `sdk fail NAME`.

#include "host/CommandLine.h"
#include "host/Host.h"

#include <string>
#include <utility>

namespace host {

/// Installs a fresh SDK peer, sets the platform kind and the channel override. Call after the
/// engine's reset. False with `error` set on a bad option value.
bool SetUpSdk(const Options& options, std::string& error);

/// `sdk.sent` (every message: "CODE BODY", " | " between), `sdk.sent.count`, `sdk.last`
/// ("CODE BODY"), `sdk.last.code`, `sdk.last.msg`, `sdk.login`, `sdk.backEnd`, `sdk.channel`,
/// `sdk.platform`, `sdk.calls.count`.
Root SdkRoot();

/// "sdk": platform, channel, back end, login, time scale, the pending video and order, the last
/// messages and the toast on screen. Empty before the game touched the SDK and with no toast.
std::string SdkScreenSection();

/// "sdk": one line per call into the Java side since the last look, and per toast:
///   sdk sent 5 ""                          a message to the SDK (code, body)
///   sdk call getVideoFlag() -> true        any other call, with its answer
///   sdk call getVideoFlag() failed: ...    a call the peer failed
///   toast 暂时没有广告！                      a toast shown
EventWatch SdkWatch();

/// `sdk flag NAME VALUE` and `sdk fail NAME`. False when `words` is neither (`handled` false); on
/// a bad value, false with `handled` true and `error` set.
bool AnswerSdkPeer(const std::string& words, bool& handled, std::string& error);

} // namespace host
