/*
 * Supplies float arithmetic passed around by value, with no shared state and no required order of
 * calls. The scalar helpers are the base: the Lerp functions of the vectors and of Color clamp
 * their t through Mathf::Clamp01, so they stop at the end points. Vector2 and Vector3 convert into
 * each other implicitly, so a mixed expression can lose z without a cast in sight. Equality
 * differs by type: vectors compare with a tolerance, Color and Rect compare their members exactly.
 */
#pragma once
// Small value types of the engine: 2D/3D vectors, colours and rectangles, plus the scalar helpers
// (Mathf) game code uses for easing, clamping and comparisons. Plain data, no invariants.

#include <algorithm>
#include <cmath>

namespace engine {

/// Scalar helpers with the usual game-engine semantics.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.f;
    static constexpr float Rad2Deg = 180.f / PI;
    // The smallest normal float, not the rounding step near 1: adding it to 1 changes nothing, so
    // it is no use as a general tolerance.
    static constexpr float Epsilon = 1.17549435e-38f;

    // The low bound is tested first, so with reversed bounds Clamp(5, 10, 0) gives 10. NaN fails
    // both comparisons and comes back unchanged.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
    /// Interpolation with t clamped to [0, 1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // A t outside [0, 1] extrapolates: from 0 to 10 with t = 1.5 gives 15.
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
    /// Moves current towards target by at most maxDelta, never overshooting.
    static float MoveTowards(float current, float target, float maxDelta) {
        // Returning target itself makes arrival exact, so callers may test for it with ==. A
        // negative maxDelta skips this line and moves away: from 2 towards 5 by -1 gives 1.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    /// Equal within a relative tolerance suited to accumulated frame times.
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger value: around 1000 it is about 0.001. The Epsilon
        // term takes over near zero; without it two zeros would compare unequal, since the
        // relative part would be 0 and the test is strict.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
    }
    /// t wrapped into [0, length).
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
    /// t bounced between 0 and length.
    static float PingPong(float t, float length) {
        // One full bounce is twice the length, up and then down. With length 3, t = 4 gives 3 - |4
        // - 3| = 2, and t = -1 wraps to 5 and gives 1. The length must not be 0, as Repeat divides
        // by it.
        t = Repeat(t, length * 2.f);
        return length - std::fabs(t - length);
    }
    // Here t is the fraction of the way from one end to the other, not a value lying between the
    // two edges as in shader languages.
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // The cubic 3t² - 2t³ has zero slope at both ends, which eases in and out: t = 0.25
        // becomes 0.15625, so going from 0 to 10 gives 1.5625.
        t = -2.f * t * t * t + 3.f * t * t;
        return to * t + from * (1.f - t);
    }
    /// 1 for zero and positive values, -1 for negative ones.
    static float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }
    static float Abs(float v) { return std::fabs(v); }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    // Ties go to the even integer under the default rounding mode, which nearbyint follows: 2.5
    // gives 2 and 3.5 gives 4. The value must fit an int, here and in the two conversions below.
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); } // banker's rounding, as usual
    // Differs from a plain cast for negative values: -0.5 gives -1, where the cast alone would
    // give 0.
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
};

struct Vector3;

// Two vectors closer than 1e-5 count as equal, so equality is not transitive and does not suit
// hashing or exact change detection.
struct Vector2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    /// Drops z, as the usual implicit conversion does.
    constexpr Vector2(const Vector3& v);

    static constexpr Vector2 zero() { return {0.f, 0.f}; }
    static constexpr Vector2 one() { return {1.f, 1.f}; }
    static constexpr Vector2 up() { return {0.f, 1.f}; }
    static constexpr Vector2 right() { return {1.f, 0.f}; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing lengths; compare it with the squared limit.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const {
        const float m = magnitude();
        // A length of 1e-5 or less gives the zero vector instead of a division by almost nothing,
        // so callers can't rely on a unit result.
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static float Distance(Vector2 a, Vector2 b) { return (Vector2{a.x - b.x, a.y - b.y}).magnitude(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        const Vector2 d{target.x - current.x, target.y - current.y};
        const float m = d.magnitude();
        // The test for 0 matters when maxDelta is negative: coinciding points would then pass the
        // first test and divide 0 by 0 below.
        if (m <= maxDelta || m == 0.f) return target;
        return {current.x + d.x / m * maxDelta, current.y + d.y / m * maxDelta};
    }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    // The comma operators run left to right and the last operand, *this, is what is returned.
    constexpr Vector2& operator+=(Vector2 o) { return x += o.x, y += o.y, *this; }
    constexpr Vector2& operator-=(Vector2 o) { return x -= o.x, y -= o.y, *this; }
    constexpr Vector2& operator*=(float s) { return x *= s, y *= s, *this; }
    /// Approximate equality, as game code expects from ==.
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
};
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    /// z = 0, as the usual implicit conversion does.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.f) {}

    static constexpr Vector3 zero() { return {0.f, 0.f, 0.f}; }
    static constexpr Vector3 one() { return {1.f, 1.f, 1.f}; }
    static constexpr Vector3 up() { return {0.f, 1.f, 0.f}; }
    static constexpr Vector3 right() { return {1.f, 0.f, 0.f}; }
    static constexpr Vector3 forward() { return {0.f, 0.f, 1.f}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        const Vector3 d = target - current;
        const float m = d.magnitude();
        // Distance includes z, so a difference in depth uses up part of the step: from the origin
        // towards {3, 0, 4} by 1 gives {0.6, 0, 0.8}.
        if (m <= maxDelta || m == 0.f) return target;
        return current + d / m * maxDelta;
    }
    // Multiplies component by component; operator* takes just a scalar.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return x += o.x, y += o.y, z += o.z, *this; }
    constexpr Vector3& operator-=(Vector3 o) { return x -= o.x, y -= o.y, z -= o.z, *this; }
    constexpr Vector3& operator*=(float s) { return x *= s, y *= s, z *= s, *this; }
    /// Approximate equality, as game code expects from ==.
    bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
};
constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// Must come after Vector3, whose members it reads; inside Vector2 that type is merely declared.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

/// RGBA colour, components in [0, 1].
struct Color {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    // Alpha starts at 1, so a default colour is opaque black, unlike clear().
    float a = 1.f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Color red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Color blue() { return {0.f, 0.f, 1.f, 1.f}; }
    static constexpr Color gray() { return {.5f, .5f, .5f, 1.f}; }

    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha along with the colour and does not clamp: white times 2 has 2 in all four
    // components.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;
};

/// Axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    // The maximum edges are derived from the size, so a negative width or height puts them below
    // the minimum ones, and Contains is then false for every point.
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2.f, y + height / 2.f}; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    /// Inclusive of the minimum edges, exclusive of the maximum ones.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: {0, 0,
    // 2, 2} and {2, 0, 2, 2} fail at 2 < 2.
    constexpr bool Overlaps(const Rect& o) const { return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax(); }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
