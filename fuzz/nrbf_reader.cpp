// The save-file reader on arbitrary bytes: every input must end in a value or an error, within
// bounded time and memory.

#include "fuzz/FuzzSupport.h"
#include "platform/Nrbf.h"
#include "tests/support/NrbfTestRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NrbfTestRecord record;
    std::string error;
    if (!engine::nrbf::Read(fuzz::Input(data, size), record, &error)) {
        if (error.empty()) fuzz::Fail("a refusal that does not say why");
        return 0;
    }
    // What was read must write and read back to the same values.
    const std::string again = engine::nrbf::Write(record, nullptr);
    NrbfTestRecord back;
    if (!engine::nrbf::Read(again, back, &error)) fuzz::Fail("what was written does not read back", error);
    if (DumpNrbfRecord(back) != DumpNrbfRecord(record)) fuzz::Fail("the round trip changed the record", DumpNrbfRecord(record));
    return 0;
}
