#pragma once
// The diary's and the letters' part of the host: the "diary" and "mail" sections of `screen` and
// their event lines.

#include "host/Host.h"

#include <string>
#include <utility>
#include <vector>

namespace host {

/// "diary": the counters, the pop-up (entry, title, picture, shared before; up while its animator
/// is in "Shown" or has "PopIn" pending), the list's displays (saved index, title, date) while the
/// page is open. Empty without a diary page.
std::string DiarySection();
/// "mail": the letter panel (open with its letter, text, author and reward, or closed) and the
/// letters held. Empty without a letter panel.
std::string MailSection();

/// "diary": one line per change since the last look:
///   diary unlocked 17 "Title" (2026-03-01 18:59)   a new saved entry
///   diary popped up 17                              an entry's pop-up was shown
///   diary shared 17                                 an entry was marked shared
EventWatch DiaryWatch();
/// "mail": letter shown "TEXT" (N carrots), letter panel closed.
EventWatch MailWatch();

} // namespace host
