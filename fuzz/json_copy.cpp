// The JSON-copy reader on GameManager::Save, as the preference "save" could hold any text: every
// input ends in a record or an error, and what is accepted writes and reads back to the same text.

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Json.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GameManager::Save record;
    std::string error;
    if (!engine::json::FromJsonText(fuzz::Input(data, size), record, &error)) {
        if (error.empty()) fuzz::Fail("a refusal that does not say why");
        return 0;
    }
    const std::string written = engine::json::ToJsonText(record);
    GameManager::Save again;
    if (!engine::json::FromJsonText(written, again, &error)) fuzz::Fail("what was written does not read back", error);
    if (engine::json::ToJsonText(again) != written) fuzz::Fail("the round trip changed the record", written);
    return 0;
}
