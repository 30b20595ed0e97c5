#include "ui/UICircle.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(UICircle);

bool UICircle::Covers(engine::Vector2 screen) const {
    const engine::Rect rect = ScreenRect();
    if (!rect.Contains(screen)) return false;
    if (Radius <= 0.f) return true;
    const engine::Vector2 centre = rect.center() + offset;
    return engine::Vector2::Distance(screen, centre) > Radius;
}
