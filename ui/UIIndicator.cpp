#include "ui/UIIndicator.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(UIIndicator);

// No icon pool: there is no icon to move, bind or return.
void UIIndicator::UpdateCache() {}

void UIIndicator::Load() {}

void UIIndicator::Unload() {}
