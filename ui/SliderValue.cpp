/*
 * Turns a slider's float into label text, bare or set into the prefix format, and does nothing
 * when no label is set.
 */
#include "ui/SliderValue.h"

#include "platform/ComponentRegistry.h"
#include "platform/Format.h"

#include <charconv>

NIBU_COMPONENT(SliderValue);

std::string SliderValue::ValueText(float value) {
    char buffer[64];
    // to_chars writes no terminating zero, so the string is built from the range it returns.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

void SliderValue::SetText(float value) {
    engine::Text* label = valueText.Get();
    if (!label) return;
    const std::string text = ValueText(value);
    label->text = prefix.empty() ? text : engine::StringFormat(prefix, {text});
}
