#pragma once
// Tells when a vertical list has been scrolled to its end: bound to the scroll view's change
// event, it runs onScrolled whenever the view stands at (or within 1% of) its bottom.

#include "platform/Event.h"
#include "platform/Reflect.h"
#include "platform/ScrollRect.h"

class ScrollEndCheck : public engine::Behaviour {
  public:
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Event onScrolled;

    template <class V> void Reflect(V& v) {
        v.Field("scrollRect", scrollRect);
        v.Field("onScrolled", onScrolled);
    }
    template <class M> static void ReflectMethods(M& m) { m.Method("Check", &ScrollEndCheck::Check); }

    /// The vertical normalised position at or below which the list counts as scrolled to its end.
    static constexpr float kEnd = 0.01f;

    void Check();
};
