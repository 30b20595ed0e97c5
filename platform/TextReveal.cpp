#include "platform/TextReveal.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace engine {

NIBU_COMPONENT(TextReveal);

float TextReveal::Total() const {
    return duration_ + delay_ * static_cast<float>(text::Utf16Length(text_));
}

void TextReveal::SetText(std::string text) {
    text_ = std::move(text);
    if (Text* label = GetComponent<Text>()) label->text = text_;
}

void TextReveal::Play() {
    time_ = 0.f;
    playing_ = true;
}

void TextReveal::SpeedUp(float duration, float delay) {
    const float fraction = Total() > 0.f ? time_ / Total() : 1.f;
    duration_ = duration;
    delay_ = delay;
    time_ = fraction * Total();
}

std::string TextReveal::VisibleText() const {
    if (!playing_) return text_;
    const float shown = (time_ - duration_) / (delay_ > 0.f ? delay_ : 1.f);
    const int n = shown < 0.f ? 0 : static_cast<int>(shown);
    return text::Utf16Substring(text_, 0, static_cast<std::size_t>(n));
}

void TextReveal::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    if (time_ >= Total()) playing_ = false;
}

} // namespace engine
