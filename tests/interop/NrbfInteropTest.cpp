// The save-file codec against Mono's BinaryFormatter (tests/interop/NrbfPeer.cs): our file read by
// BinaryFormatter, BinaryFormatter's file read by us, every value compared through the canonical
// dump both sides print. Two short mono processes.

#include "platform/Nrbf.h"
#include "support/NrbfTestRecord.h"
#include "support/Peer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class NrbfInterop : public ::testing::TestWithParam<int> {};

TEST_P(NrbfInterop, BothDirectionsKeepEveryValue) {
    const int entries = GetParam();
    const fs::path dir = fs::path(NIBU_BINARY_DIR) / "nrbf-interop";
    fs::create_directories(dir);
    const fs::path ours = dir / ("ours_" + std::to_string(entries) + ".bin");
    const fs::path mono = dir / ("mono_" + std::to_string(entries) + ".bin");
    fs::remove(mono);
    fs::remove(mono.string() + ".plain");

    const NrbfTestRecord sample = MakeNrbfSample(entries);
    const std::string expected = DumpNrbfRecord(sample);
    std::string error;
    std::ofstream(ours, std::ios::binary) << engine::nrbf::Write(sample, &error);
    ASSERT_EQ(error, "");

    // A zone away from UTC shows whether a Local date-time travels as raw kind bits (it does) or
    // converted to UTC as DateTime.ToBinary would.
    const std::string out = peer::Run("TZ=Asia/Tokyo " NIBU_MONO " " NIBU_INTEROP_DIR "/NrbfPeer.exe interop '" + ours.string() +
                                      "' '" + mono.string() + "' " + std::to_string(entries) + " 2>&1");
    std::istringstream lines(out);
    std::string peerSample, peerReadOurs;
    std::getline(lines, peerSample);
    std::getline(lines, peerReadOurs);
    ASSERT_EQ(peerSample, expected) << "the two sample builders disagree; peer output:\n" << out.substr(0, 2000);
    EXPECT_EQ(peerReadOurs, expected) << "BinaryFormatter read our file differently";

    // Under "Assembly-CSharp" (the binder's name) and under the peer's own assembly name.
    for (const fs::path& file : {mono, fs::path(mono.string() + ".plain")}) {
        SCOPED_TRACE(file.string());
        const std::string theirs = peer::ReadFile(file);
        ASSERT_FALSE(theirs.empty()) << out.substr(0, 2000);
        NrbfTestRecord back;
        ASSERT_TRUE(engine::nrbf::Read(theirs, back, &error)) << error;
        EXPECT_EQ(DumpNrbfRecord(back), expected) << "we read BinaryFormatter's file differently";
    }

    if (entries <= 3) {
        const fs::path seeds = fs::path(NIBU_BINARY_DIR) / "fuzz-seeds" / "nrbf_reader";
        fs::create_directories(seeds);
        fs::copy_file(mono, seeds / ("mono_" + std::to_string(entries) + ".bin"), fs::copy_options::overwrite_existing);
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, NrbfInterop, ::testing::Values(2, 300));

} // namespace
