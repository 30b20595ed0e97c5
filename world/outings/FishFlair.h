#pragma once
// The fishing line: a line of 12 points hanging from the rod tip, its sag following a curve over
// time with a slowly wandering phase, tinted like the night material.

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

namespace engine {
class LineRenderer;
}

class FishFlair : public engine::Behaviour {
  public:
    static constexpr int kPoints = 12;

    engine::Ref<engine::LineRenderer> line; ///< its own when not set
    engine::AnimationCurve curve;           ///< the sag over time
    float offset = 0.f;                     ///< phase step between points, moving towards targetOffset
    float targetOffset = 0.f;
    float lineTimer = 0.f; ///< seconds since targetOffset was drawn

    template <class V> void Reflect(V& v) {
        v.Field("line", line);
        v.Field("curve", curve);
        v.Field("offset", offset);
        v.Field("targetOffset", targetOffset);
        v.Field("lineTimer", lineTimer);
    }

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    float loadTime_ = 0.f; ///< Time::time when the line's scene made it
};
