#include "platform/Random.h"

#include "platform/Log.h"

#include <chrono>
#include <cmath>
#include <string>
#include <unistd.h>

namespace engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& s) {
    s += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = s;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct Global {
    RandomState state = Random::StateForSeed(TimeBasedSeed());
};

Global& G() {
    static Global g;
    return g;
}

} // namespace

int TimeBasedSeed() {
    std::uint64_t s = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    s ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) << 17;
    s ^= static_cast<std::uint64_t>(::getpid()) << 40;
    return static_cast<int>(static_cast<std::uint32_t>(SplitMix64(s)));
}

// ---- Random ---------------------------------------------------------------------------------------

RandomState Random::StateForSeed(int seed) {
    // The mixing step spreads a small seed over all 128 bits, so neighbouring seeds (the game seeds
    // with a time bucket plus an index) start far apart instead of sharing most of their state.
    std::uint64_t s = static_cast<std::uint32_t>(seed);
    std::uint64_t a = SplitMix64(s);
    std::uint64_t b = SplitMix64(s);
    RandomState st{static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
                   static_cast<std::uint32_t>(b >> 32)};
    if (st == RandomState{}) st.w = 1; // xorshift never leaves the zero state
    return st;
}

void Random::InitState(int seed) {
    G().state = StateForSeed(seed);
}

std::uint32_t Random::NextUInt() {
    RandomState& s = G().state;
    std::uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ (t ^ (t >> 8));
    return s.w;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min); // 1 .. 2^32 - 1
    // Multiply-shift maps the 32-bit draw onto the span without a division and with a bias of at
    // most span / 2^32, far below anything the game could notice.
    std::uint64_t offset = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset));
}

float Random::Value() {
    return static_cast<float>(NextUInt() >> 9) / 8388607.0f;
}

float Random::Range(float min, float maxInclusive) {
    float t = Value(); // drawn first so every call advances the generator the same way
    if (std::isnan(min) || std::isnan(maxInclusive)) return min;
    if (min == maxInclusive) return min;
    double r = static_cast<double>(min) + (static_cast<double>(maxInclusive) - static_cast<double>(min)) * t;
    float lo = min < maxInclusive ? min : maxInclusive;
    float hi = min < maxInclusive ? maxInclusive : min;
    if (std::isnan(r)) return t < 0.5f ? min : maxInclusive; // an infinite end
    // Rounding to float may step just past an end; the ends themselves must stay reachable.
    if (r <= lo) return lo;
    if (r >= hi) return hi;
    return static_cast<float>(r);
}

RandomState Random::State() {
    return G().state;
}

void Random::SetState(RandomState state) {
    G().state = state == RandomState{} ? StateForSeed(0) : state;
}

void Random::ResetForTests() {
    G().state = StateForSeed(TimeBasedSeed());
}

// ---- ShuffleRandom --------------------------------------------------------------------------------

namespace {

constexpr int kMBig = 2147483647;
constexpr int kMSeed = 161803398;

// The reference generator computes in wrapping 32-bit arithmetic (the seeding steps can overflow for
// large seeds); signed overflow is undefined in C++, so every step goes through unsigned.
int Sub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
int Add(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

struct SharedShuffle {
    int seed = TimeBasedSeed();
    ShuffleRandom rng{seed};
};

SharedShuffle& SharedShuffleState() {
    static SharedShuffle s;
    return s;
}

} // namespace

ShuffleRandom::ShuffleRandom() : ShuffleRandom(TimeBasedSeed()) {}

ShuffleRandom::ShuffleRandom(int seed) {
    int subtraction = seed == INT32_MIN ? INT32_MAX : (seed < 0 ? -seed : seed);
    int mj = Sub(kMSeed, subtraction);
    seedArray_[0] = 0;
    seedArray_[55] = mj;
    int mk = 1;
    for (int i = 1; i < 55; ++i) {
        int ii = (21 * i) % 55;
        seedArray_[ii] = mk;
        mk = Sub(mj, mk);
        if (mk < 0) mk = Add(mk, kMBig);
        mj = seedArray_[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            seedArray_[i] = Sub(seedArray_[i], seedArray_[1 + (i + 30) % 55]);
            if (seedArray_[i] < 0) seedArray_[i] = Add(seedArray_[i], kMBig);
        }
    }
    inext_ = 0;
    inextp_ = 21;
}

int ShuffleRandom::InternalSample() {
    int locINext = inext_ + 1;
    int locINextp = inextp_ + 1;
    if (locINext >= 56) locINext = 1;
    if (locINextp >= 56) locINextp = 1;
    int retVal = Sub(seedArray_[locINext], seedArray_[locINextp]);
    if (retVal == kMBig) retVal--;
    if (retVal < 0) retVal = Add(retVal, kMBig);
    seedArray_[locINext] = retVal;
    inext_ = locINext;
    inextp_ = locINextp;
    return retVal;
}

double ShuffleRandom::Sample() {
    // A multiplication by the reciprocal, as the reference does: a division would round differently.
    return InternalSample() * (1.0 / kMBig);
}

double ShuffleRandom::SampleForLargeRange() {
    int result = InternalSample();
    bool negative = InternalSample() % 2 == 0;
    if (negative) result = -result;
    double d = result;
    d += kMBig - 1;
    d /= 2.0 * static_cast<std::uint32_t>(kMBig) - 1;
    return d;
}

int ShuffleRandom::Next() {
    return InternalSample();
}

int ShuffleRandom::Next(int maxExclusive) {
    if (maxExclusive < 0) {
        Log::Error("ShuffleRandom.Next: maxValue " + std::to_string(maxExclusive) + " is negative; expected >= 0, returning 0");
        return 0;
    }
    return static_cast<int>(Sample() * maxExclusive);
}

int ShuffleRandom::Next(int min, int maxExclusive) {
    if (min > maxExclusive) {
        Log::Error("ShuffleRandom.Next: minValue " + std::to_string(min) + " is greater than maxValue " +
                   std::to_string(maxExclusive) + "; returning minValue");
        return min;
    }
    std::int64_t range = static_cast<std::int64_t>(maxExclusive) - min;
    if (range <= INT32_MAX) return static_cast<int>(Sample() * static_cast<double>(range)) + min;
    return static_cast<int>(static_cast<std::int64_t>(SampleForLargeRange() * static_cast<double>(range)) + min);
}

double ShuffleRandom::NextDouble() {
    return Sample();
}

ShuffleRandom& ShuffleRandom::Shared() {
    return SharedShuffleState().rng;
}

void ShuffleRandom::SetShared(int seed) {
    SharedShuffleState().seed = seed;
    SharedShuffleState().rng = ShuffleRandom(seed);
}

int ShuffleRandom::SharedSeed() {
    return SharedShuffleState().seed;
}

} // namespace engine
