#pragma once
// Runs a peer program (the Mono side of the interop checks and benchmarks) and reads what it says.

#include "support/TextLines.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace peer {

/// The standard output of a shell command; `status`, when given, gets its exit status (-1 when it
/// could not be started).
inline std::string Run(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        if (status != nullptr) *status = -1;
        return out;
    }
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        out.append(buf, n);
    const int rc = pclose(pipe);
    if (status != nullptr) *status = rc;
    return out;
}

/// The text split at line ends (a last line without one counts too).
using enginetest::Lines;

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace peer
