// engine::ShuffleRandom against the runtime's own System.Random (DotNetRandom.exe under mono), draw
// for draw over edge seeds and every kind of call, and engine::Guid's text and byte layout against
// the runtime's Guid. One mono process for the whole file.

#include "platform/Guid.h"
#include "platform/Random.h"
#include "support/Peer.h"
#include "support/TextLines.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Guid;
using engine::ShuffleRandom;

using enginetest::Words;

const std::vector<std::string>& PeerLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        std::string command = std::string(NIBU_MONO) + " '" NIBU_INTEROP_DIR "/DotNetRandom.exe'";
        int status = 0;
        const std::string text = peer::Run(command, &status);
        if (status == 0) out = peer::Lines(text);
        return out;
    }();
    return lines;
}

std::string Bits(double d) {
    std::int64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return std::to_string(bits);
}

// The same draws as the peer's Sequence(...) calls, by kind.
const std::map<std::string, std::function<std::string(ShuffleRandom&, int)>>& Draws() {
    static const std::map<std::string, std::function<std::string(ShuffleRandom&, int)>> draws = {
        {"next", [](ShuffleRandom& r, int) { return std::to_string(r.Next()); }},
        {"next10", [](ShuffleRandom& r, int) { return std::to_string(r.Next(10)); }},
        {"next0", [](ShuffleRandom& r, int) { return std::to_string(r.Next(0)); }},
        {"nextmax", [](ShuffleRandom& r, int) { return std::to_string(r.Next(INT32_MAX)); }},
        {"range", [](ShuffleRandom& r, int) { return std::to_string(r.Next(-5, 7)); }},
        {"empty", [](ShuffleRandom& r, int) { return std::to_string(r.Next(3, 3)); }},
        {"wide", [](ShuffleRandom& r, int) { return std::to_string(r.Next(INT32_MIN, INT32_MAX)); }},
        {"wide31", [](ShuffleRandom& r, int) { return std::to_string(r.Next(-1, INT32_MAX)); }},
        {"double", [](ShuffleRandom& r, int) { return Bits(r.NextDouble()); }},
        {"mixed",
         [](ShuffleRandom& r, int i) {
             switch (i % 5) {
             case 0:
                 return std::to_string(r.Next());
             case 1:
                 return std::to_string(r.Next(100));
             case 2:
                 return Bits(r.NextDouble());
             case 3:
                 return std::to_string(r.Next(-1000, 1000));
             default:
                 return std::to_string(r.Next(INT32_MIN, INT32_MAX));
             }
         }},
    };
    return draws;
}

class DotNetPeer : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(PeerLines().empty()) << "could not run " NIBU_MONO " " NIBU_INTEROP_DIR "/DotNetRandom.exe";
    }
};

TEST_F(DotNetPeer, ShuffleRandomMatchesSystemRandomDrawForDraw) {
    int sequences = 0;
    std::map<int, int> kindsPerSeed;
    for (const std::string& line : PeerLines()) {
        std::vector<std::string> w = Words(line);
        if (w.empty() || w[0] == "guid") continue;
        ASSERT_GE(w.size(), 3u) << line;
        const int seed = std::stoi(w[0]);
        const std::string& kind = w[1];
        auto draw = Draws().find(kind);
        ASSERT_NE(draw, Draws().end()) << "the peer printed an unknown kind: " << kind;
        ShuffleRandom ours(seed);
        for (std::size_t i = 2; i < w.size(); ++i) {
            std::string mine = draw->second(ours, static_cast<int>(i - 2));
            ASSERT_EQ(mine, w[i]) << "seed " << seed << ", " << kind << ", draw " << (i - 2);
        }
        ++sequences;
        ++kindsPerSeed[seed];
    }
    // Every seed the peer covers (the edge seeds include Int32.MinValue and negatives) gets every kind.
    EXPECT_GE(kindsPerSeed.size(), 7u);
    for (const auto& [seed, kinds] : kindsPerSeed)
        EXPECT_EQ(kinds, static_cast<int>(Draws().size())) << "seed " << seed;
    EXPECT_GE(sequences, 70);
}

// The runtime in the test peer computes Guid.GetHashCode with the newer four-word xor, so only the
// text and byte layout are compared here; the hash (the older a / bc / f-k formula) has golden
// values in the platform tests.
TEST_F(DotNetPeer, GuidTextAndBytesMatchTheRuntime) {
    int guids = 0;
    for (const std::string& line : PeerLines()) {
        std::vector<std::string> w = Words(line);
        if (w.empty() || w[0] != "guid") continue;
        ASSERT_EQ(w.size(), 4u) << line;
        SCOPED_TRACE(line);
        std::optional<Guid> g = Guid::Parse(w[1]);
        ASSERT_TRUE(g.has_value());
        EXPECT_EQ(g->ToString(), w[1]);
        std::string hex;
        char buf[3];
        for (std::uint8_t b : g->ToByteArray()) {
            std::snprintf(buf, sizeof buf, "%02x", b);
            hex += buf;
        }
        EXPECT_EQ(hex, w[3]);
        ++guids;
    }
    EXPECT_GE(guids, 20);
}

} // namespace
