#pragma once
// One run of the whole program on a script, as `nibu run` from the command line: the options a
// host script test passes, with the values most of them share, and what the program printed.

#include "host/Host.h"
#include "support/GameFixture.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace gametest {

/// The command line of one run; an empty value leaves its option out, so the program's own default holds.
struct ScriptRun {
    std::string script;                  ///< the script file
    std::filesystem::path data;          ///< --data
    std::string clock;                   ///< --clock, a local date-time
    std::string scene = "NibuTrails";    ///< --scene; empty starts from the launch scene
    std::string tutorial = "done";       ///< --tutorial: "done" is a returning player past it
    std::string channel;                 ///< --channel
    std::string tz = "UTC";              ///< --tz
    std::string seed = "7";              ///< --seed
    std::vector<std::string> extra = {}; ///< appended as they are
};

/// What one run returned and printed on each stream.
struct ScriptResult {
    int status = -1;
    std::string out;
    std::string err;

    std::string Printed() const { return out + err; }
};

/// The arguments of `run`, in the order scene, tutorial, channel, tz, seed, data, clock, extra.
inline std::vector<std::string> ScriptArgs(const ScriptRun& run) {
    std::vector<std::string> args = {"run", run.script};
    const auto option = [&args](const char* name, const std::string& value) {
        if (value.empty()) return;
        args.push_back(name);
        args.push_back(value);
    };
    option("--scene", run.scene);
    option("--tutorial", run.tutorial);
    option("--channel", run.channel);
    option("--tz", run.tz);
    option("--seed", run.seed);
    option("--data", run.data.string());
    option("--clock", run.clock);
    args.insert(args.end(), run.extra.begin(), run.extra.end());
    return args;
}

/// Runs host::Main on the run's command line.
inline ScriptResult RunScript(const ScriptRun& run) {
    std::ostringstream out, err;
    ScriptResult result;
    result.status = host::Main(ScriptArgs(run), out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

/// A script of the source tree's tests/data/scripts.
inline std::string SampleScript(std::string_view name) {
    return (TestDataDir() / "scripts" / name).string();
}

/// Writes a script the test makes (its folder must exist) and returns its path.
inline std::string WriteScript(const std::filesystem::path& file, std::string_view text) {
    WriteBytes(file, text);
    return file.string();
}

} // namespace gametest
