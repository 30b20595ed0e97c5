/*
 * Evaluates keyframe curves and builds three simple shapes. Evaluate deals with empty curves, NaN
 * and unsorted keys, then EvaluateSorted clamps at both ends and passes the surrounding pair of
 * keys to Segment for interpolation.
 */
#include "platform/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Segment(const Keyframe& a, const Keyframe& b, float time) {
    // The tangents are multiplied by span because they are slopes per unit of time while t runs
    // from 0 to 1. Keys (0, 0, out 2) and (1, 1, in 0) give 0.125 * 2 + 0.5 = 0.75 at time 0.5.
    const float span = b.time - a.time;
    if (span <= 0.f) return b.value;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2.f * t3 - 3.f * t2 + 1.f;
    const float h10 = t3 - 2.f * t2 + t;
    const float h01 = -2.f * t3 + 3.f * t2;
    const float h11 = t3 - t2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

float EvaluateSorted(const std::vector<Keyframe>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than time, so among keys sharing a time the last one
    // starts the segment.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    return Segment(*(next - 1), *next, time);
}

} // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.f;
    // NaN would pass both end checks and make upper_bound return end().
    if (std::isnan(time)) time = keys.front().time;
    const bool sorted =
        std::is_sorted(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    if (sorted) return EvaluateSorted(keys, time);
    std::vector<Keyframe> copy = keys;
    std::stable_sort(copy.begin(), copy.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return EvaluateSorted(copy, time);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve{{Keyframe{t0, v0, 0.f, slope}, Keyframe{t1, v1, slope, 0.f}}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{Keyframe{t0, v0, 0.f, 0.f}, Keyframe{t1, v1, 0.f, 0.f}}};
}

AnimationCurve AnimationCurve::Constant(float value) {
    return AnimationCurve{{Keyframe{0.f, value, 0.f, 0.f}}};
}

} // namespace engine
