/*
 * Makes, prints, parses and hashes 128-bit identifiers. A new one starts as sixteen raw bytes from
 * the replay stream if a seed is set, else from the system's entropy, else from a clock-based mix;
 * the version and variant bits are then stamped on and FromByteArray splits the bytes into fields.
 * The replay state is the one thing shared between calls that callers can set, and each new
 * identifier advances it. Text and byte forms order a, b and c differently: text is most
 * significant digit first, bytes are little-endian.
 */
#include "platform/Guid.h"

#include "platform/Log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/random.h>
#include <unistd.h>

namespace engine {

namespace {

// getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop resumes
// at `done` until all n are in. On false, errno still holds the cause, which NewGuid prints, and
// `out` may be partly filled.
bool FillFromSystem(std::uint8_t* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        ssize_t got = ::getrandom(out + done, n - done, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Handed out by reference so that SplitMix64 advances the stored state in place; a copy would make
// every identifier of a replay the same.
std::optional<std::uint64_t>& ReplayState() {
    static std::optional<std::uint64_t> state;
    return state;
}

// Only the additive step is kept in `state`, wrapping at 64 bits; the shifts and multiplications
// shape the returned word alone.
std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

// Setting the same seed again restarts the stream from its first identifier.
void Guid::SetReplaySeed(std::optional<std::uint64_t> seed) {
    ReplayState() = seed;
}

Guid Guid::NewGuid() {
    std::array<std::uint8_t, 16> bytes{};
    if (std::optional<std::uint64_t>& replay = ReplayState()) {
        for (std::size_t i = 0; i < bytes.size(); i += 8) {
            const std::uint64_t word = SplitMix64(*replay);
            std::memcpy(bytes.data() + i, &word, 8);
        }
    } else if (!FillFromSystem(bytes.data(), bytes.size())) {
        // No entropy source (a sandbox without getrandom): the clock and the address of the stack
        // still differ between calls and runs, which is all a re-seed needs.
        Log::Warning(std::string("Guid.NewGuid: getrandom failed (") + std::strerror(errno) + "); using the clock");
        // Separates two calls that fall on the same clock reading with the same stack address.
        static std::uint64_t counter = 0;
        std::uint64_t s = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                          (static_cast<std::uint64_t>(::getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15ull) ^
                          reinterpret_cast<std::uintptr_t>(&bytes);
        for (auto& b : bytes) {
            s = s * 6364136223846793005ull + 1442695040888963407ull;
            // The top byte is taken because the low bits of a multiply-and-add generator modulo
            // 2^64 repeat after short periods.
            b = static_cast<std::uint8_t>(s >> 56);
        }
    }
    // Stamped after all three sources, so replayed identifiers carry the marks too. Byte 7 is the
    // high byte of c in little-endian order: 0xAB becomes 0x4B, and the third printed group starts
    // with 4.
    bytes[7] = static_cast<std::uint8_t>((bytes[7] & 0x0F) | 0x40); // version 4 (high nibble of c)
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return FromByteArray(bytes);
}

std::string Guid::ToString() const {
    // 32 digits, four dashes and the terminator. The casts to uint16_t below matter: a negative b_
    // of -1 would otherwise widen to int and print as ffffffff instead of ffff.
    char buf[37];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", static_cast<std::uint32_t>(a_),
                  static_cast<unsigned>(static_cast<std::uint16_t>(b_)), static_cast<unsigned>(static_cast<std::uint16_t>(c_)),
                  dk_[0], dk_[1], dk_[2], dk_[3], dk_[4], dk_[5], dk_[6], dk_[7]);
    return buf;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // The brackets must match and enclose the dashed form. "{...)" keeps its 38 characters and is
    // refused further down, as are 32 bare digits in brackets.
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        text = text.substr(1, 36);
    }
    std::uint8_t digits[32];
    if (text.size() == 36) {
        // Counts digits apart from text positions: 36 characters less four dashes fill `digits`
        // exactly.
        int n = 0;
        for (std::size_t i = 0; i < 36; ++i) {
            bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            if (dash) {
                if (text[i] != '-') return std::nullopt;
                continue;
            }
            int v = HexValue(text[i]);
            if (v < 0) return std::nullopt;
            digits[n++] = static_cast<std::uint8_t>(v);
        }
    } else if (text.size() == 32) {
        for (std::size_t i = 0; i < 32; ++i) {
            int v = HexValue(text[i]);
            if (v < 0) return std::nullopt;
            digits[i] = static_cast<std::uint8_t>(v);
        }
    } else {
        return std::nullopt;
    }
    // Joins `count` digits, most significant first: 1, a, 2, b gives 0x1a2b. At most eight fit the
    // result.
    auto hex = [&](int from, int count) {
        std::uint32_t v = 0;
        for (int i = 0; i < count; ++i)
            v = v << 4 | digits[from + i];
        return v;
    };
    std::array<std::uint8_t, 8> dk{};
    for (int i = 0; i < 8; ++i)
        dk[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(hex(16 + 2 * i, 2));
    return Guid(static_cast<std::int32_t>(hex(0, 8)), static_cast<std::int16_t>(hex(8, 4)), static_cast<std::int16_t>(hex(12, 4)),
                dk);
}

// Each field goes through its unsigned type first; a negative c_ would otherwise sign-extend and
// overwrite b's half. With a=1, b=2, c=3, f=4, k=5 the parts are 1, 0x00020003 and 0x04000005,
// giving 0x04020007.
std::int32_t Guid::GetHashCode() const {
    std::uint32_t bc = static_cast<std::uint32_t>(static_cast<std::uint16_t>(b_)) << 16 | static_cast<std::uint16_t>(c_);
    std::uint32_t fk = static_cast<std::uint32_t>(dk_[2]) << 24 | dk_[7];
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a_) ^ bc ^ fk);
}

// The exact inverse of FromByteArray. An a of 0x01020304 comes out as 04 03 02 01, while the last
// eight bytes keep their printed order.
std::array<std::uint8_t, 16> Guid::ToByteArray() const {
    std::uint32_t a = static_cast<std::uint32_t>(a_);
    std::uint16_t b = static_cast<std::uint16_t>(b_);
    std::uint16_t c = static_cast<std::uint16_t>(c_);
    std::array<std::uint8_t, 16> out{static_cast<std::uint8_t>(a),       static_cast<std::uint8_t>(a >> 8),
                                     static_cast<std::uint8_t>(a >> 16), static_cast<std::uint8_t>(a >> 24),
                                     static_cast<std::uint8_t>(b),       static_cast<std::uint8_t>(b >> 8),
                                     static_cast<std::uint8_t>(c),       static_cast<std::uint8_t>(c >> 8)};
    for (std::size_t i = 0; i < 8; ++i)
        out[8 + i] = dk_[i];
    return out;
}

Guid Guid::FromByteArray(const std::array<std::uint8_t, 16>& b) {
    // Widened before shifting, since b[3] << 24 as a plain int would reach the sign bit from 0x80
    // up.
    std::uint32_t a = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                      static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    std::uint16_t bb = static_cast<std::uint16_t>(b[4] | b[5] << 8);
    std::uint16_t c = static_cast<std::uint16_t>(b[6] | b[7] << 8);
    std::array<std::uint8_t, 8> dk{};
    for (std::size_t i = 0; i < 8; ++i)
        dk[i] = b[8 + i];
    return Guid(static_cast<std::int32_t>(a), static_cast<std::int16_t>(bb), static_cast<std::int16_t>(c), dk);
}

} // namespace engine
