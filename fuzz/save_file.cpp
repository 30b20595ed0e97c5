// The save-file reader on GameManager::Save, as the player's data folder could hold any bytes:
// every input ends in a record or an error, and what is accepted writes and reads back the same.

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "platform/Log.h"
#include "platform/Nrbf.h"
#include "tests/core/SaveRecordDump.h"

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
    if (!engine::nrbf::Read(std::string_view(reinterpret_cast<const char*>(data), size), record, &error)) {
        if (error.empty()) std::abort(); // every refusal says why
        return 0;
    }
    GameManager::Save back;
    if (!engine::nrbf::Read(engine::nrbf::Write(record), back, &error) || savetest::Dump(back) != savetest::Dump(record))
        std::abort();
    return 0;
}
