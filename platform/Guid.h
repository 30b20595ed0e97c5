#pragma once
// 128-bit identifiers in the runtime's layout: a 32-bit field a, 16-bit fields b and c, and eight
// bytes d..k. The game makes fresh ones only to re-seed the global random generator from their hash
// code, so NewGuid draws from the operating system's entropy and never from engine::Random (which
// would make the "re-randomised" generator a function of its last seed). A replay (the host's
// --seed) makes them a fixed stream of its own instead, so a seeded run repeats exactly.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Guid {
  public:
    /// The all-zero identifier.
    constexpr Guid() = default;
    constexpr Guid(std::int32_t a, std::int16_t b, std::int16_t c, std::array<std::uint8_t, 8> dk)
        : a_(a), b_(b), c_(c), dk_(dk) {}

    /// A random version-4 identifier from the operating system's entropy source, or the next one
    /// of the replay stream while one is set.
    static Guid NewGuid();
    /// Makes NewGuid a fixed stream of that seed (independent of engine::Random); none goes back
    /// to the entropy source. Engine::Reset keeps it, like the host's other replay settings.
    static void SetReplaySeed(std::optional<std::uint64_t> seed);

    /// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lower-case hexadecimal.
    std::string ToString() const;
    /// Accepts the dashed form, optionally in braces or parentheses, and the 32-digit form without
    /// dashes; hexadecimal digits in either case; surrounding spaces ignored. Anything else: nullopt.
    static std::optional<Guid> Parse(std::string_view text);

    /// The runtime's hash code: a ^ ((b << 16) | (unsigned)c) ^ ((f << 24) | k).
    std::int32_t GetHashCode() const;

    /// The sixteen bytes in the runtime's ToByteArray order (a, b and c little-endian, then d..k).
    std::array<std::uint8_t, 16> ToByteArray() const;
    static Guid FromByteArray(const std::array<std::uint8_t, 16>& bytes);

    bool IsEmpty() const { return *this == Guid{}; }
    friend bool operator==(const Guid&, const Guid&) = default;

    std::int32_t A() const { return a_; }
    std::int16_t B() const { return b_; }
    std::int16_t C() const { return c_; }
    const std::array<std::uint8_t, 8>& DK() const { return dk_; }

  private:
    std::int32_t a_ = 0;
    std::int16_t b_ = 0;
    std::int16_t c_ = 0;
    std::array<std::uint8_t, 8> dk_{}; // d, e, f, g, h, i, j, k
};

} // namespace engine
