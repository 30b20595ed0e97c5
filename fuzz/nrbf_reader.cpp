// The save-file reader on arbitrary bytes: every input must end in a value or an error, within
// bounded time and memory.
#include "platform/Nrbf.h"
#include "tests/support/NrbfTestRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NrbfTestRecord record;
    std::string error;
    const bool ok = engine::nrbf::Read(std::string_view(reinterpret_cast<const char*>(data), size), record, &error);
    if (ok) {
        // What was read must write and read back to the same values.
        const std::string again = engine::nrbf::Write(record, nullptr);
        NrbfTestRecord back;
        if (!engine::nrbf::Read(again, back, &error) || DumpNrbfRecord(back) != DumpNrbfRecord(record)) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
