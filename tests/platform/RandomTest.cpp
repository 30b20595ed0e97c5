/*
 * Checks the seeded global generator, the separate ShuffleRandom class and the making and parsing
 * of GUIDs. The Random cases seed the generator or set its state, draw from it and compare the
 * result with exact values, with bounds or with a second run. Their draws all advance one static
 * state, so the order of calls within a case is part of what it checks: an added or dropped draw
 * shifts what comes after it. The Guid cases that seed something run without the fixture, so they
 * reset or clear it themselves before they end.
 */
#include "platform/Random.h"

#include "platform/Guid.h"
#include "platform/Log.h"
#include "support/GameFixture.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Guid;
using engine::Random;
using engine::RandomState;
using engine::ShuffleRandom;

// Copies the bytes because reading a float through an integer pointer is undefined behaviour.
// Comparing bits is stricter than comparing floats: 0.0f and -0.0f are equal as floats but differ
// here, and a last-bit rounding difference between devices shows up.
std::uint32_t FloatBits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

class RandomTest : public gametest::GameFixture {};

// The global generator's sequence per seed is part of the game's behaviour (seeded rolls must repeat
// on every device and after every rebuild): these values may never change. They were checked against
// an independent model of the generator (xorshift128 seeded by two splitmix64 steps).
TEST_F(RandomTest, SeededSequencesAreGolden) {
    // The three lists are consumed in the order of the fields from a single seeding. A Range that
    // used two draws instead of one would therefore fail on its own list and on the lists behind
    // it.
    struct Case {
        int seed;
        std::vector<std::uint32_t> raw;    // first NextUInt draws
        std::vector<int> range;            // then Range(0, 100) draws
        std::vector<std::uint32_t> floats; // then Range(-1.5f, 2.5f) draws, as bits
    };
    // Negative seeds, down to INT32_MIN, are included because the seed is a signed int: its
    // conversion to unsigned state has to give the same bits everywhere.
    const Case cases[] = {
        {0, {0xfb9d56bfu, 0x1c1b4895u, 0x76e71827u, 0xdcc6535fu}, {80, 4, 26, 67}, {0x3f6019ccu, 0x3f80319eu, 0x3f596de4u}},
        {1, {0x25942ae9u, 0xe53106fau, 0xf7ce23efu, 0x15aa3e32u}, {57, 98, 47, 24}, {0x3fc66da0u, 0xbfa4f3c4u, 0x4019f29eu}},
        {42, {0x5c04bf7du, 0x5846f0d9u, 0xdd2dfc3bu, 0x8a8c6ad6u}, {94, 61, 18, 78}, {0x3d36bfc0u, 0x3feec748u, 0xbf63085fu}},
        {-1, {0x42fc3160u, 0xb86a7eb6u, 0xada2c77cu, 0xcef981a6u}, {42, 52, 24, 24}, {0xbf0eb756u, 0x3eb2b248u, 0x3f4aa96cu}},
        {INT32_MIN,
         {0xe123e9dbu, 0x8de05635u, 0x39adf39fu, 0xe32e56e5u},
         {11, 57, 76, 33},
         {0x3f81ee5eu, 0xbf40d1f7u, 0x3fdf73f0u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        Random::InitState(c.seed);
        std::vector<std::uint32_t> raw, floats;
        std::vector<int> range;
        for (std::size_t i = 0; i < c.raw.size(); ++i)
            raw.push_back(Random::NextUInt());
        for (std::size_t i = 0; i < c.range.size(); ++i)
            range.push_back(Random::Range(0, 100));
        for (std::size_t i = 0; i < c.floats.size(); ++i)
            floats.push_back(FloatBits(Random::Range(-1.5f, 2.5f)));
        EXPECT_EQ(raw, c.raw);
        EXPECT_EQ(range, c.range);
        EXPECT_EQ(floats, c.floats);
    }
}

TEST_F(RandomTest, SeedingRepeatsAndStateRestores) {
    Random::InitState(777);
    std::vector<float> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(Random::Value());
    // Taken after exactly 50 draws, so it marks a point in the middle of the sequence. The 50
    // integer draws that follow are the reference for the restored run below.
    RandomState mid = Random::State();
    std::vector<int> afterMid;
    for (int i = 0; i < 50; ++i)
        afterMid.push_back(Random::Range(-1000, 1000));

    Random::InitState(777);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(FloatBits(Random::Value()), FloatBits(first[static_cast<std::size_t>(i)])) << i;
    // Replaying the same 50 draws has to lead to the same state, not only to the same values.
    EXPECT_EQ(Random::State(), mid);
    // Moves the generator somewhere else first. Without this the state would already equal mid,
    // and a SetState that did nothing would pass.
    Random::InitState(1);
    Random::SetState(mid);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(Random::Range(-1000, 1000), afterMid[static_cast<std::size_t>(i)]) << i;

    // The zero state would make the generator emit zeros forever.
    Random::SetState(RandomState{});
    // SetState therefore swaps an all-zero state for the one that seed 0 gives, so a
    // default-constructed RandomState is a valid argument but does not read back as itself.
    EXPECT_EQ(Random::State(), Random::StateForSeed(0));
}

// The game seeds with a time bucket plus a small index: neighbouring seeds must not start alike.
TEST_F(RandomTest, NeighbouringSeedsGiveUnrelatedFirstDraws) {
    std::set<int> firstRolls;
    // -1 lies outside Range(0, 1000000), so the first roll cannot count as a repeat.
    int sameAsPrevious = 0, previous = -1;
    for (int seed = 1000; seed < 1200; ++seed) {
        Random::InitState(seed);
        int roll = Random::Range(0, 1000000);
        sameAsPrevious += roll == previous;
        previous = roll;
        firstRolls.insert(roll);
    }
    // 200 seeds with a million possible rolls make about 200 * 199 / 2 / 1000000 = 0.02 chance
    // pairs, so allowing five repeats leaves ample room while still catching seeds that start
    // alike.
    EXPECT_GE(firstRolls.size(), 195u);
    EXPECT_EQ(sameAsPrevious, 0);
}

TEST_F(RandomTest, IntegerRangeExcludesItsMaximumAndCoversTheRest) {
    struct Case {
        int min, max;
    };
    // The cases cover a single possible value, ranges across and up to zero, and both ends of int,
    // where computing max + 1 or min - 1 would overflow. {48, 54} must give the six values 48 to
    // 53.
    const Case cases[] = {{0, 1}, {0, 2}, {-5, 5}, {48, 54}, {INT32_MAX - 3, INT32_MAX}, {INT32_MIN, INT32_MIN + 3}, {-3, 0}};
    Random::InitState(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // Both ends are reached and no value is skipped: 5000 draws over at most ten values make a
        // miss practically impossible. The subtraction is done in 64 bits so that the width cannot
        // overflow int.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(static_cast<std::int64_t>(c.max) - c.min));
    }
    for (int i = 0; i < 5000; ++i) {
        // The width here is 2^32 - 1, which does not fit a signed int. An implementation has to
        // hold it as unsigned or in 64 bits.
        int v = Random::Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(v, INT32_MAX);
    }
}

// Only the float overload advances the state. An integer range with max at or below min returns
// min without drawing, so its place in the sequence depends on its arguments, and code that needs
// a fixed number of draws has to take that into account.
TEST_F(RandomTest, DegenerateRangesGiveTheMinimumAndStillAdvance) {
    Random::InitState(5);
    RandomState before = Random::State();
    EXPECT_EQ(Random::Range(7, 7), 7);
    EXPECT_EQ(Random::Range(7, 3), 7);
    EXPECT_EQ(Random::Range(INT32_MAX, INT32_MIN), INT32_MAX);
    EXPECT_EQ(Random::State(), before) << "an empty integer range draws nothing";
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    EXPECT_NE(Random::State(), before) << "a float range always draws, so later draws do not shift with the inputs";
}

// States crafted so the next draw is the smallest or the largest the generator can give:
// with x = 0 the step is w ^ (w >> 19), so w = v ^ (v >> 19) yields v.
RandomState StateYielding(std::uint32_t v) {
    // The second shift cancels the first: w >> 19 equals v >> 19, because v shifted by 38 in total
    // has no bits left in 32. The two middle words are 1 so that for v = 0 the state is not all
    // zero, which SetState would replace with the state of seed 0.
    return RandomState{0, 1, 1, v ^ (v >> 19)};
}

TEST_F(RandomTest, FloatRangesIncludeBothEnds) {
    Random::SetState(StateYielding(0xFFFFFFFFu));
    EXPECT_EQ(Random::Value(), 1.0f);
    Random::SetState(StateYielding(0));
    EXPECT_EQ(Random::Value(), 0.0f);

    struct Case {
        float min, max;
    };
    // {3, 1} is a reversed range: the lowest draw gives 3 and the highest gives 1. For {-3e38,
    // 3e38} the difference of 6e38 exceeds the largest float, about 3.4e38, so min + (max - min) *
    // t would give infinity. {1e-30, 1e30} loses its small end to rounding if that end is not
    // weighted separately.
    const Case cases[] = {{-1.0f, 1.0f}, {-0.45f, 0.45f}, {0.0f, 100.0f}, {3.0f, 1.0f}, {1e-30f, 1e30f}, {-3e38f, 3e38f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        Random::SetState(StateYielding(0));
        EXPECT_EQ(Random::Range(c.min, c.max), c.min);
        Random::SetState(StateYielding(0xFFFFFFFFu));
        EXPECT_EQ(Random::Range(c.min, c.max), c.max);
        // A reversed range has its larger end in min, so the bounds are sorted before the random
        // draws are checked.
        float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        Random::InitState(11);
        for (int i = 0; i < 20000; ++i) {
            float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
    // Inclusive ends are reachable: the raw step to an exact 1 is the top 23 bits all set.
    Random::SetState(StateYielding(0xFFFFFE00u));
    EXPECT_EQ(Random::Value(), 1.0f);
    // Clears bit 9, the lowest of the top 23, while leaving the nine bits below it set. The result
    // is one step short of 1, which also shows that the low nine bits do not count.
    Random::SetState(StateYielding(0xFFFFFDFFu));
    EXPECT_LT(Random::Value(), 1.0f);
}

TEST_F(RandomTest, ValueIsEvenlySpread) {
    Random::InitState(2024);
    const int n = 200000;
    int buckets[10] = {};
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        // Value can be exactly 1.0f, which would index bucket 10 of a ten-element array, so it is
        // counted in the last bucket.
        ++buckets[std::min(9, static_cast<int>(v * 10))];
    }
    // The spread of the mean over 200000 even draws is about 0.29 / sqrt(200000) = 0.00065, so
    // 0.005 is a wide margin. Each bucket expects 20000 with a spread of about 134 and may be off
    // by 2000. The fixed seed makes the outcome repeatable.
    EXPECT_NEAR(sum / n, 0.5, 0.005);
    for (int b : buckets)
        EXPECT_NEAR(b, n / 10, n / 100);
}

// ---- ShuffleRandom (the draw-for-draw comparison with the runtime is in tests/interop) ---------------

TEST(ShuffleRandomTest, SharedGeneratorIsInjectable) {
    ShuffleRandom::SetShared(42);
    EXPECT_EQ(ShuffleRandom::SharedSeed(), 42);
    ShuffleRandom fresh(42);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(ShuffleRandom::Shared().Next(1000), fresh.Next(1000)) << i;
    // The shared generator is 20 draws along by now, so seeding it with the same number must
    // rewind it and not be skipped as unchanged.
    ShuffleRandom::SetShared(42);
    EXPECT_EQ(ShuffleRandom::Shared().Next(), ShuffleRandom(42).Next());
    // The runtime's well-known first draws for seed 0.
    ShuffleRandom zero(0);
    EXPECT_EQ(zero.Next(), 1559595546);
    EXPECT_EQ(zero.Next(), 1755192844);
}

TEST(ShuffleRandomTest, RefusedArgumentsAreLoggedAndGiveTheLowerBound) {
    // Has to exist before the calls below, because it is what the messages are counted from. Each
    // refused call logs exactly one error and still returns a usable number: 0 for the
    // one-argument form, minValue for the other.
    engine::LogCapture log;
    ShuffleRandom r(3);
    EXPECT_EQ(r.Next(-1), 0);
    EXPECT_EQ(r.Next(10, 2), 10);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "maxValue -1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "minValue 10"));
}

// ---- Guid -------------------------------------------------------------------------------------------

TEST(GuidTest, NewGuidsAreVersion4AndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        Guid g = Guid::NewGuid();
        std::string text = g.ToString();
        ASSERT_EQ(text.size(), 36u);
        // In the 8-4-4-4-12 layout index 14 is the first digit of the third group, which holds the
        // version. Index 19 opens the fourth group, whose top two bits are 10 in this variant, so
        // the digit is 8, 9, a or b.
        ASSERT_EQ(text[14], '4') << text;
        ASSERT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        for (std::size_t k = 0; k < text.size(); ++k) {
            // The dashes follow 8, 4, 4 and 4 digits, hence the indexes 8, 13, 18 and 23. The
            // casts to unsigned char below are needed because a negative char is not a valid
            // argument to the character tests.
            bool dash = k == 8 || k == 13 || k == 18 || k == 23;
            ASSERT_TRUE(dash ? text[k] == '-'
                             : std::isxdigit(static_cast<unsigned char>(text[k])) &&
                                   !std::isupper(static_cast<unsigned char>(text[k])))
                << text;
        }
        ASSERT_TRUE(seen.insert(text).second) << "duplicate " << text;
    }
}

// NewGuid must not come from the global generator: re-seeding the generator from a fresh GUID would
// otherwise be a function of the last seed.
TEST(GuidTest, NewGuidDoesNotDependOnTheGlobalGenerator) {
    Random::InitState(5);
    Guid a = Guid::NewGuid();
    RandomState after = Random::State();
    Random::InitState(5);
    Guid b = Guid::NewGuid();
    // Equal seeds with different GUIDs show that the seed does not decide the GUID. The state
    // check then shows that making one leaves the generator at the same point both times.
    EXPECT_NE(a, b);
    EXPECT_EQ(Random::State(), after);
    Random::ResetForTests();
}

TEST(GuidTest, AReplaySeedRepeatsItsStreamUntilCleared) {
    // Sets the seed anew on each call, so every stream starts from its beginning and two calls
    // with one seed can be compared whole.
    auto stream = [](std::uint64_t seed) {
        Guid::SetReplaySeed(seed);
        std::vector<Guid> out;
        for (int i = 0; i < 3; ++i)
            out.push_back(Guid::NewGuid());
        return out;
    };
    const std::vector<Guid> first = stream(7);
    EXPECT_EQ(stream(7), first);
    EXPECT_NE(stream(8), first);
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(first[0].ToString()[14], '4');
    // The replay seed is static and would otherwise stay in force for GUIDs made by later tests in
    // the same process.
    Guid::SetReplaySeed(std::nullopt);
    EXPECT_NE(Guid::NewGuid(), Guid::NewGuid());
}

TEST(GuidTest, HashCodeIsTheRuntimeFormula) {
    struct Case {
        const char* text;
        std::int32_t hash;
    };
    // The hash is the first 32 bits, xor the two 16-bit groups joined, xor the third and the last
    // of the final eight bytes placed at the top and the bottom. For the third case: 01234567 xor
    // 89abcdef = 88888888, xor 450000ef = cd888867, which is -846690201 as a signed int. The
    // second 16-bit group must be joined without its sign, or a negative one would overwrite the
    // first.
    const Case cases[] = {
        {"00000000-0000-0000-0000-000000000000", 0},
        {"ffffffff-ffff-ffff-ffff-ffffffffffff", -16776961},
        {"01234567-89ab-cdef-0123-456789abcdef", -846690201},
        {"80000000-8000-8000-8000-800000000080", -2147450752}, // b and c negative as shorts
        {"c9a646d3-9c61-4cb7-bfcd-ee2522c8f633", -1144583593},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<Guid> g = Guid::Parse(c.text);
        ASSERT_TRUE(g.has_value());
        EXPECT_EQ(g->GetHashCode(), c.hash);
        EXPECT_EQ(g->ToString(), c.text);
        EXPECT_EQ(Guid::FromByteArray(g->ToByteArray()), *g);
    }
}

TEST(GuidTest, ParseAcceptsTheUsualFormsAndRejectsTheRest) {
    const Guid expected = *Guid::Parse("c9a646d3-9c61-4cb7-bfcd-ee2522c8f633");
    for (const char* ok : {"C9A646D3-9C61-4CB7-BFCD-EE2522C8F633", "{c9a646d3-9c61-4cb7-bfcd-ee2522c8f633}",
                           "(c9a646d3-9c61-4cb7-bfcd-ee2522c8f633)", "c9a646d39c614cb7bfcdee2522c8f633",
                           "  c9a646d3-9c61-4cb7-bfcd-ee2522c8f633 "}) {
        SCOPED_TRACE(ok);
        std::optional<Guid> g = Guid::Parse(ok);
        ASSERT_TRUE(g.has_value());
        EXPECT_EQ(*g, expected);
    }
    // Several of these have a valid length and fail on one detail only: a dash one place late, a
    // dash where the last group needs a digit, a brace closed by a parenthesis, or a letter beyond
    // f at either end of the text.
    for (const char* bad :
         {"", "xyz", "c9a646d3-9c61-4cb7-bfcd-ee2522c8f63", "c9a646d3-9c61-4cb7-bfcd-ee2522c8f6333",
          "c9a646d39-c61-4cb7-bfcd-ee2522c8f633", "g9a646d3-9c61-4cb7-bfcd-ee2522c8f633",
          "{c9a646d3-9c61-4cb7-bfcd-ee2522c8f633)", "c9a646d3-9c61-4cb7-bfcd-ee2522c8f6-3", "c9a646d39c614cb7bfcdee2522c8f63z"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Guid::Parse(bad).has_value());
    }
    EXPECT_TRUE(Guid().IsEmpty());
    EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
}

} // namespace
