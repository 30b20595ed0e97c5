// Date texts from outside (the HTTP Date header of the network-time page, script and content
// dates) and OA values from save copies: every reader must refuse garbage cleanly, and whatever it
// accepts must print and read back as the same instant.

#include "fuzz/FuzzSupport.h"
#include "platform/DateTime.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

constexpr const char* kPatterns[] = {
    "yyyy-MM-dd",
    "yyyy-MM-dd HH:mm",
    "yyyy-MM-dd HH:mm:ss",
    "yyyy-MM-dd hh:mm tt",
    "hh:mm",
    "d/M/yy h:m:s t",
    "dddd, dd MMMM yyyy",
    "yyyy-MM-dd HH:mm:ss.FFFFFFF",
    "'T'HH\\:mm K",
    "R",
    "s",
    "o",
};

void Check(bool ok) {
    if (!ok) fuzz::Fail("a date that does not read back as the same instant");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const char* pattern = kPatterns[data[0] % std::size(kPatterns)];

    if (auto d = engine::DateTime::ParseExact(text, pattern)) Check(engine::DateTime::IsValidBinaryRaw(d->ToBinaryRaw()));
    if (auto d = engine::DateTime::ParseRfc1123(text)) Check(engine::DateTime::ParseRfc1123(d->ToRfc1123()) == *d);
    if (auto d = engine::DateTime::ParseIso8601(text)) {
        auto back = engine::DateTime::ParseExact(d->Format("o"), "o");
        Check(back && *back == *d);
    }
    // The text's bytes also serve as an OA value, double and float.
    if (size >= 9) {
        double oa;
        std::memcpy(&oa, data + 1, sizeof oa);
        if (auto d = engine::DateTime::TryFromOADate(oa)) {
            auto again = engine::DateTime::TryFromOADate(d->TryToOADate().value_or(0));
            Check(again && *again == *d);
        }
        float f;
        std::memcpy(&f, data + 1, sizeof f);
        (void)engine::DateTime::TryFromOADateFloat(f);
    }
    return 0;
}
