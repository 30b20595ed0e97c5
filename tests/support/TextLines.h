#pragma once
// Test output split into its lines.

#include <sstream>
#include <string>
#include <vector>

namespace enginetest {

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace enginetest
