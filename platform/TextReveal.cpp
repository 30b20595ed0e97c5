/*
 * Drives a text reveal from two values: elapsed_, the position in seconds, and direction_, which
 * way Update moves it. What is revealed is not stored but worked out on each call from elapsed_,
 * the timing fields and the label's current text, so changing any of these changes the answer.
 */
#include "platform/TextReveal.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "platform/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

NIBU_COMPONENT(TextReveal);

Text* TextReveal::Label() const {
    if (Text* own = label.Get()) return own;
    return GetComponent<Text>();
}

std::string TextReveal::FullText() const {
    const Text* text = Label();
    return text ? text->text : std::string();
}

std::size_t TextReveal::Units() const {
    return text::Utf16Length(FullText());
}

// Negative timings count as 0. Ten units at 0.2 and 0.05 take 0.2 + 0.5 = 0.7 seconds.
float TextReveal::TotalTime() const {
    return std::max(0.f, duration) + std::max(0.f, delay) * static_cast<float>(Units());
}

float TextReveal::Progress() const {
    const float total = TotalTime();
    return total <= 0.f ? 1.f : std::clamp(elapsed_ / total, 0.f, 1.f);
}

std::size_t TextReveal::RevealedUnits() const {
    const std::size_t units = Units();
    // Tested first so that a total of 0 shows everything even at elapsed time 0.
    if (elapsed_ >= TotalTime()) return units;
    if (elapsed_ <= 0.f) return 0;
    if (delay <= 0.f) return units;
    // Character k starts at k * delay: the count started by now is floor(t / delay) + 1.
    const auto started = static_cast<std::size_t>(std::floor(elapsed_ / delay)) + 1;
    // With a delay of 0.05, 0.12 seconds gives 2 + 1 = 3 units. The cap matters while the last
    // characters still animate: ten units at 0.62 seconds would otherwise give 13.
    return std::min(started, units);
}

std::string TextReveal::RevealedText() const {
    return text::Utf16Substring(FullText(), 0, RevealedUnits());
}

void TextReveal::SetTiming(float characterDuration, float characterDelay) {
    duration = characterDuration;
    delay = characterDelay;
    elapsed_ = std::min(elapsed_, TotalTime());
}

void TextReveal::SetText(std::string text) {
    if (Text* shown = Label()) shown->text = std::move(text);
    elapsed_ = 0.f;
    direction_ = 0;
}

void TextReveal::Play() {
    elapsed_ = 0.f;
    // With no time to run, the reveal is finished at once and never counts as playing.
    direction_ = TotalTime() > 0.f ? 1 : 0;
}

void TextReveal::Reverse() {
    direction_ = elapsed_ > 0.f ? -1 : 0;
}

void TextReveal::Stop() {
    direction_ = 0;
}

void TextReveal::SpeedUp(float characterDuration, float characterDelay) {
    // Must be read before the timing changes: 0.35 of 0.7 seconds is 0.5, which becomes 0.2 under
    // a new total of 0.4.
    const float fraction = Progress();
    duration = characterDuration;
    delay = characterDelay;
    elapsed_ = fraction * TotalTime();
}

void TextReveal::SetProgress(float fraction) {
    elapsed_ = std::clamp(fraction, 0.f, 1.f) * TotalTime();
    if (direction_ > 0 && elapsed_ >= TotalTime()) direction_ = 0;
    if (direction_ < 0 && elapsed_ <= 0.f) direction_ = 0;
}

void TextReveal::Update() {
    if (direction_ == 0) return;
    const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    const float total = TotalTime();
    elapsed_ += static_cast<float>(direction_) * dt;
    if (direction_ > 0 && elapsed_ >= total) {
        elapsed_ = total;
        direction_ = 0;
    } else if (direction_ < 0 && elapsed_ <= 0.f) {
        elapsed_ = 0.f;
        direction_ = 0;
    }
}

} // namespace engine
