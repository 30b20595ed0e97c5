#pragma once
// The conversation page on the host: its `screen` section, its event-log lines and the answers
// of `sdk video finished|failed`.

#include "host/Host.h"

#include <string>
#include <utility>
#include <vector>

namespace host {

/// "talk": the conversation page when it is open: the speaker, the heart band, the item icon,
/// the line as revealed so far, how far the reveal is ("done" once it has finished), the line in
/// full, and the buttons shown.
std::string TalkSection();

/// "talk": the event lines of conversations, each a change since the last look:
///   talk OBJECT conversation N     a conversation started (N: its index; "best-friend" for that one)
///   answer OBJECT yes|no|yes-but-no  the answer buttons were answered
///   friendship NAME 10 -> 13       a friendship-cache level changed
std::pair<std::string, EventSource> TalkEventSource();

/// Answers `sdk WORDS`: "video finished" or "video failed" answers the pending rewarded video.
/// False with `error` set for any other words or when no video is pending.
bool AnswerSdk(const std::string& words, std::string& error);

} // namespace host
