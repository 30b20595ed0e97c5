// The save-file reader on GameManager::Save, as the player's data folder could hold any bytes:
// every input ends in a record or an error, and what is accepted writes and reads back the same.

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Nrbf.h"
#include "tests/core/SaveRecordDump.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GameManager::Save record;
    std::string error;
    if (!engine::nrbf::Read(fuzz::Input(data, size), record, &error)) {
        if (error.empty()) fuzz::Fail("a refusal that does not say why");
        return 0;
    }
    GameManager::Save back;
    if (!engine::nrbf::Read(engine::nrbf::Write(record), back, &error)) fuzz::Fail("what was written does not read back", error);
    if (savetest::Dump(back) != savetest::Dump(record)) fuzz::Fail("the round trip changed the record", savetest::Dump(record));
    return 0;
}
