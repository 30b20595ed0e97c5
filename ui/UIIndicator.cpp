#include "ui/UIIndicator.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(UIIndicator);

// Least body: records the call; the world icons replace it.
void UIIndicator::UpdateCache() {
    ++cacheUpdates;
}

// Least body: records the call; the world icons replace it.
void UIIndicator::Load() {
    ++loads;
    loaded = true;
}

// Least body: records the call; the world icons replace it.
void UIIndicator::Unload() {
    ++unloads;
    loaded = false;
}
