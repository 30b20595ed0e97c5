/*
 * Advances uvRect by speed times elapsed seconds, so the sliding pace does not depend on the frame
 * rate.
 */
#include "ui/RawImageScroll.h"

#include "platform/ComponentRegistry.h"
#include "platform/Time.h"

NIBU_COMPONENT(RawImageScroll);

void RawImageScroll::Scroll(engine::RawImage& image, engine::Vector2 speed, float seconds) {
    if (speed.x == 0.f && speed.y == 0.f) return;
    image.uvRect.x += speed.x * seconds;
    image.uvRect.y += speed.y * seconds;
}

void RawImageScroll::Update() {
    Scroll(*this, scrollSpeed, engine::Time::deltaTime());
}
