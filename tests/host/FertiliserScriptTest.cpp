// Fertiliser through the host on the sample main scene, on the Android channel: the panel's
// layouts, the advert's answers, the two fertilise activities and the bait button.

#include "host/Host.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

class FertiliserScript : public gametest::GameFixture {};

TEST_F(FertiliserScript, TheSampleScriptPasses) {
    std::ostringstream out, err;
    const int code = host::Main({"run", std::string(NIBU_TEST_DATA_DIR) + "/scripts/fertiliser.nibu", "--scene", "NibuTrails",
                                 "--tutorial", "done", "--channel", "Android", "--tz", "UTC", "--seed", "7", "--data",
                                 (TempDir() / "player").string(), "--clock", "2026-03-01T12:00:00"},
                                out, err);
    EXPECT_EQ(code, host::Host::kExitOk) << out.str() << err.str();
    EXPECT_NE(out.str().find(" passed, 0 failed\n"), std::string::npos) << out.str();
}

} // namespace
