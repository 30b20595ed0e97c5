#include "world/AnimHelper.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(AnimHelper);

// Least body: records the step; the movers replace it.
void AnimHelper::UpdateBySceneData() {
    ++sceneDataSteps;
}
