/*
 * Checks the path, reads the whole file into memory, decodes it into a record and prints that
 * through the Shown dump. Each step returns kExitError on failure, and output starts only after
 * decoding succeeds, so a bad file leaves nothing on `out`.
 */
#include "host/SaveShow.h"

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "host/Host.h"
#include "host/RecordDump.h"
#include "platform/AtomicFile.h"
#include "platform/Nrbf.h"

#include <filesystem>
#include <ostream>

namespace host {

std::string SaveFieldLines(const GameManager::Save& record) {
    return DumpRecord(record, DumpStyle::Shown);
}

int SaveShowCommand(const std::string& path, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overload reports failure through the status instead of throwing; exists() is
    // then false, so a failed query takes the first error branch.
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        err << "nibu: save show: there is no file " << path << "\n";
        return Host::kExitError;
    }
    if (!fs::is_regular_file(status)) {
        err << "nibu: save show: " << path << " is not a file\n";
        return Host::kExitError;
    }
    std::string bytes;
    std::string error;
    if (!engine::AtomicFile::ReadAll(path, bytes, &error)) {
        err << "nibu: save show: cannot read " << path << ": " << error << "\n";
        return Host::kExitError;
    }
    GameManager::Save record;
    if (!engine::nrbf::Read(bytes, record, &error)) {
        err << "nibu: save show: " << path << " is not a save file: " << error << "\n";
        return Host::kExitError;
    }
    out << SaveFieldLines(record);
    out.flush();
    return Host::kExitOk;
}

} // namespace host
