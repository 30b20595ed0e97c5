// Feeds bytes to the JSON record reader, as the player's preference store could hold anything.
// What it accepts must write and read back to the same text.

#include "fuzz/FuzzSupport.h"
#include "platform/Json.h"
#include "tests/support/JsonTestRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    jsontest::Record record;
    std::string error;
    if (!engine::json::FromJsonText(fuzz::Input(data, size), record, &error)) {
        if (error.empty()) fuzz::Fail("a refusal that does not say why");
        return 0;
    }
    const std::string written = engine::json::ToJsonText(record);
    jsontest::Record again;
    if (!engine::json::FromJsonText(written, again, &error)) fuzz::Fail("what was written does not read back", error);
    if (engine::json::ToJsonText(again) != written) fuzz::Fail("the round trip changed the record", written);
    return 0;
}
