#pragma once
// The launch chain's part of the host: the "launch" section of `screen` (the launch label, the
// guide panel's tab and page) and the orders a script placed with `sdk order`.

#include "host/Host.h"

#include <string>
#include <vector>

namespace host {

/// "launch": the loader's label text and the login handler when the launch scene is up; the guide
/// panel's shown tab and guide page when the panel is in the scene. Empty without either.
std::string LaunchSection();

/// `sdk order PRODUCT [PRICE]`: the facade's PayCall for that product, with callbacks that record
/// how the order ended. False, with `error` set, for words of another shape.
bool PlaceOrder(const std::vector<std::string>& words, std::string& error);

/// Event-log lines, one per order answer:
///   order paid 636801 A1         the success callback (product and order id of the answer)
///   order failed 636801 A1       the fail callback
EventWatch OrdersWatch();

} // namespace host
