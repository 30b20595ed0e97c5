#pragma once
// The widgets' part of the host: the "widgets" section of `screen`.

#include <string>

namespace host {

/// "widgets": every paged view shown, by path, with its page of pages and where it snaps
/// and where its content stands, rounded ("Canvas/Book: page 2 of 10, preferredX -300, content at
/// -300"; pages count from 1 here, PageNumber() + 1);
/// every repeat button held, with its interval.
std::string WidgetsSection();

} // namespace host
