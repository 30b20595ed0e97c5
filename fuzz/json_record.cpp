// Feeds bytes to the JSON record reader, as the player's preference store could hold anything.
// What it accepts must write and read back to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Json.h"
#include "platform/Log.h"
#include "tests/support/JsonTestRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    jsontest::Record record;
    std::string error;
    if (!engine::json::FromJsonText(text, record, &error)) {
        if (error.empty()) std::abort(); // every refusal says why
        return 0;
    }
    const std::string written = engine::json::ToJsonText(record);
    jsontest::Record again;
    if (!engine::json::FromJsonText(written, again, &error) || engine::json::ToJsonText(again) != written) {
        std::fprintf(stderr, "round trip changed the record:\n%s\n%s\n", written.c_str(), error.c_str());
        std::abort();
    }
    return 0;
}
