#pragma once
// The engine's random numbers. Two generators with different jobs:
//
// - Random: the global generator the game draws from (ranges, values in [0, 1]). The game seeds
//   it right before a roll that must repeat (a sleep-time roll seeded from its time bucket) and
//   re-randomises it afterwards, so its exact sequence per seed is part of the game's behaviour:
//   it is an xorshift128 generator with a fixed seeding step and integer-only arithmetic up to the
//   last division, identical on every platform and build. No std:: distributions (they differ
//   between standard libraries).
// - ShuffleRandom: the runtime's system generator with its exact sequence per seed (the
//   subtractive generator of the reference class library), used for shuffles that must not
//   disturb the global generator's state.
//
// Main thread only, like the rest of the engine.

#include <cstdint>

namespace engine {

/// The full state of the global generator, for saving and restoring around a draw.
struct RandomState {
    std::uint32_t x = 0, y = 0, z = 0, w = 0;
    friend bool operator==(const RandomState&, const RandomState&) = default;
};

class Random {
  public:
    /// Seeds the global generator; the same seed gives the same sequence everywhere.
    static void InitState(int seed);
    /// An integer in [min, maxExclusive); min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    /// A float between min and max, both ends included; min == max gives min, and the ends may come
    /// in either order.
    static float Range(float min, float maxInclusive);
    /// A float in [0, 1], both ends included: one of 2^23 evenly spaced values k / (2^23 - 1).
    static float Value();

    static RandomState State();
    /// A state of all zeros (which the generator cannot leave) is replaced by the state of seed 0.
    static void SetState(RandomState state);

    /// Back to a time-based seed, as at process start.
    static void ResetForTests();

    /// The raw 32-bit step, for the ranges above and for tests.
    static std::uint32_t NextUInt();

    /// The state InitState(seed) sets, without touching the global generator.
    static RandomState StateForSeed(int seed);
};

/// The runtime's System.Random(int seed), draw for draw: Next(), Next(max), Next(min, max) (with the
/// wide path for ranges beyond Int32.MaxValue), NextDouble() and Sample().
class ShuffleRandom {
  public:
    /// Seeded from the clock, like the runtime's parameterless constructor.
    ShuffleRandom();
    explicit ShuffleRandom(int seed);

    /// An integer in [0, Int32.MaxValue).
    int Next();
    /// An integer in [0, maxExclusive); 0 when maxExclusive is 0. A negative maximum (which the
    /// runtime refuses with an exception) is logged as an error and gives 0.
    int Next(int maxExclusive);
    /// An integer in [min, maxExclusive); min when they are equal. min > maxExclusive (refused by the
    /// runtime) is logged as an error and gives min.
    int Next(int min, int maxExclusive);
    /// A double in [0, 1).
    double NextDouble();
    /// The underlying draw in [0, 1) (what NextDouble returns).
    double Sample();

    /// The process's shuffle generator: seeded once from the clock on first use, or by SetShared.
    static ShuffleRandom& Shared();
    /// Re-seeds the shared generator (tests and the host's --seed).
    static void SetShared(int seed);
    /// The seed the shared generator was last seeded with (logged by the host for reproduction).
    static int SharedSeed();

  private:
    int InternalSample();
    double SampleForLargeRange();

    int seedArray_[56];
    int inext_ = 0;
    int inextp_ = 21;
};

/// A seed from the clock and the process id, for generators seeded "at random".
int TimeBasedSeed();

} // namespace engine
