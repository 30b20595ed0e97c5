// Composite formats from content (line texts with placeholders): any pattern, with any of a few
// values, either formats or is refused with an offset; never a crash, and a refusal leaves no text.

#include "fuzz/FuzzSupport.h"
#include "platform/DateTime.h"
#include "platform/Format.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view pattern = fuzz::Input(data, size);
    const engine::FormatArg args[] = {
        -1234567, 3.25, std::string("文字"), engine::DateTime(2021, 3, 7, 9, 5, 0), true, 18446744073709551615ull,
    };
    const engine::FormatResult result = engine::TryStringFormat(pattern, args);
    if (result.ok() == !result.error.empty()) fuzz::Fail("an error and a success at once", result.error);
    if (!result.ok() && !result.text.empty()) fuzz::Fail("a refused pattern left text", result.text);
    if (!result.ok() && result.error.rfind("at offset ", 0) != 0) fuzz::Fail("a refusal without its offset", result.error);
    return 0;
}
