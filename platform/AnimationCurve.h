#pragma once
// AnimationCurve: a value over time given by keys with tangents, as content writes it
//
//     "bounceCurve": {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2},
//                              {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]}
//
// Between two keys the value is the cubic Hermite segment through them with the outgoing tangent
// of the first and the incoming tangent of the second (slopes in value per unit of time); an
// infinite tangent on either side holds the first key's value up to the second (a step). Before
// the first key and past the last the curve holds the end value (the clamp wrap mode, the only one
// here). A curve without keys evaluates to 0.

#include "platform/Reflect.h"

#include <vector>

namespace engine {

struct Keyframe {
    static constexpr RecordInfo kRecord{"Keyframe", RecordKind::Struct};
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;

    template <class V> void Reflect(V& v) {
        v.Field("time", time);
        v.Field("value", value);
        v.Field("inTangent", inTangent);
        v.Field("outTangent", outTangent);
    }
};

struct AnimationCurve {
    static constexpr RecordInfo kRecord{"AnimationCurve", RecordKind::Struct};
    std::vector<Keyframe> keys; ///< in time order (Evaluate sorts a copy when content gives them out of order)

    template <class V> void Reflect(V& v) { v.Field("keys", keys); }

    /// The curve's value at `time`; clamped to the end keys' values outside their span.
    float Evaluate(float time) const;

    /// A straight line from (t0, v0) to (t1, v1), flat outside.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// A smooth step from (t0, v0) to (t1, v1) with zero tangents at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// One key, constant everywhere.
    static AnimationCurve Constant(float value);
};

} // namespace engine
