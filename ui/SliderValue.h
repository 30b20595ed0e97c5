#pragma once
// A slider's value shown in a label: bound to the slider's change event, it writes the value as
// text, or through `prefix` ("Volume {0}") when one is set.

#include "platform/Reflect.h"
#include "platform/UI.h"

#include <string>

class SliderValue : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> valueText;
    std::string prefix; ///< a composite format with one placeholder; "" shows the bare value

    template <class V> void Reflect(V& v) {
        v.Field("valueText", valueText);
        v.Field("prefix", prefix);
    }
    template <class M> static void ReflectMethods(M& m) { m.Method("SetText", &SliderValue::SetText); }

    void SetText(float value);
    /// The value as the label writes it: the shortest text that reads back as the same float.
    static std::string ValueText(float value);
};
