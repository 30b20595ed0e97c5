/*
 * Fires onScrolled on each Check at the bottom, not just on arrival.
 */
#include "ui/ScrollEndCheck.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(ScrollEndCheck);

void ScrollEndCheck::Check() {
    const engine::ScrollRect* view = scrollRect.Get();
    if (view && view->verticalNormalizedPosition() <= kEnd) onScrolled.Invoke();
}
