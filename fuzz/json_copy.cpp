// The JSON-copy reader on GameManager::Save, as the preference "save" could hold any text: every
// input ends in a record or an error, and what is accepted writes and reads back to the same text.

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "platform/Json.h"
#include "platform/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;

    GameManager::Save record;
    std::string error;
    if (!engine::json::FromJsonText(std::string_view(reinterpret_cast<const char*>(data), size), record, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string written = engine::json::ToJsonText(record);
    GameManager::Save again;
    if (!engine::json::FromJsonText(written, again, &error) || engine::json::ToJsonText(again) != written) std::abort();
    return 0;
}
