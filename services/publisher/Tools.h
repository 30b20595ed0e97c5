#pragma once
// Time stamps of the publisher layer.

#include "platform/DateTime.h"

#include <cstdint>
#include <string>

namespace Zelvar {

struct Tools {
    /// Milliseconds from 1970-01-01 08:00 to the date's civil time (its kind is not looked at).
    static std::int64_t getTimeStamp(engine::DateTime date);
};

} // namespace Zelvar

namespace ZelvarTools {

struct Tools {
    /// The current UTC time in whole seconds since 1970-01-01 00:00 UTC, as decimal text.
    static std::string getNowTimeStamp();
};

} // namespace ZelvarTools
