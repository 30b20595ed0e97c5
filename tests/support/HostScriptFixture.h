#pragma once
// A host test on a content folder of its own, in the test's own folder (tests/support/GameFixture.h):
// scripts run on it and what the host printed is kept for the checks.

#include "host/Host.h"
#include "support/GameFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>

namespace host {

class ScriptFixture : public gametest::GameFixture {
  protected:
    /// Makes content/scenes in the test's folder and run options on it, with a fixed clock and seed.
    void MakeFolder(int seed) {
        root_ = TempDir();
        std::filesystem::create_directories(root_ / "content" / "scenes");
        options_.mode = Mode::Run;
        options_.contentDir = (root_ / "content").string();
        options_.dataDir = (root_ / "data").string();
        options_.clock = "2026-12-27T08:30:00";
        options_.seed = seed;
    }

    void Write(const std::string& relative, std::string_view text) { std::ofstream(root_ / relative, std::ios::binary) << text; }

    /// Runs a script on a fresh host and keeps what it printed in out_.
    int Run(std::string_view script) {
        std::ostringstream out;
        int status = 0;
        {
            Host host(options_, out);
            status = host.RunScript(script, "test.nibu");
        }
        out_ = out.str();
        return status;
    }
    bool Printed(std::string_view text) const { return out_.find(text) != std::string::npos; }

    std::filesystem::path root_;
    Options options_;
    std::string out_;
};

} // namespace host
