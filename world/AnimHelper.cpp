#include "world/AnimHelper.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(AnimHelper);

void AnimHelper::UpdateBySceneData() {}
