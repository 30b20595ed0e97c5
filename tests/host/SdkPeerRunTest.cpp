// The host's SDK peer as a script sees it: --platform and --channel, the sdk root, the getters a
// script sets and the calls it fails.

#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes a short script to a temporary file, runs it in a host with the given options and judges
// the run by its exit status and printed text. Both tests go through Run, which fixes the clock
// and the seed and keeps the player's data in the test's own folder. One test holds a script that
// must succeed throughout, the other a table of scripts and options that must each stop with a
// message.
class SdkPeerRun : public gametest::GameFixture {
  protected:
    int Run(const std::string& text, std::vector<std::string> options, std::ostringstream& out) {
        const auto run = gametest::RunScript({.script = gametest::WriteScript(TempDir() / "sdk.nibu", text),
                                              .data = TempDir() / "player",
                                              .clock = "2026-03-01T12:00:00",
                                              .tutorial = "",
                                              .seed = "3",
                                              .extra = std::move(options)});
        out << run.Printed();
        return run.status;
    }
};

TEST_F(SdkPeerRun, OptionsAndRootsDescribeThePeer) {
    std::ostringstream out;
    // The channel is given as `noad` and reads back as `NoAd (--channel)`: case doesn't matter,
    // and the answer also says where the setting came from.
    EXPECT_EQ(Run("wait 1.5s\n"
                  "expect sdk.platform == Editor\n"
                  "expect sdk.channel == \"NoAd (--channel)\"\n"
                  "expect sdk.sent.count == 0\n"
                  "sdk flag getVideoFlag false\n"
                  "sdk flag requestChannelValue 7\n"
                  "sdk fail getVideoFlag\n"
                  "expect sdk.login == false\n",
                  {"--channel", "noad", "--platform", "Editor"}, out),
              host::Host::kExitOk)
        << out.str();
}

TEST_F(SdkPeerRun, BadAnswersAndOptionsStopTheRun) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> options;
        const char* message;
    };
    // The first four rows fail in the script and the last two in the options, with a harmless
    // script. 9999999999 is a whole number but exceeds the 32-bit limit of 2147483647.
    const Case cases[] = {
        {"unknown getter", "sdk flag getCoins true\n", {}, "unknown SDK getter 'getCoins'"},
        {"flag not a bool", "sdk flag getVideoFlag 2\n", {}, "answers true or false, found '2'"},
        {"int too big", "sdk flag requestChannelValue 9999999999\n", {}, "(32-bit)"},
        {"fail without name", "sdk fail\n", {}, "expected sdk fail NAME"},
        {"bad channel", "frames 1\n", {"--channel", "Steam"}, "--channel: expected one of Android, Ios, WeiXin, TiKTok, NoAd"},
        {"bad platform", "frames 1\n", {"--platform", "Phone"}, "--platform: expected one of Android, Editor, Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out;
        // kExitError sets these apart from a run whose `expect` did not hold, which ends with
        // kExitFailed.
        EXPECT_EQ(Run(c.script, c.options, out), host::Host::kExitError);
        EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
    }
}

} // namespace
