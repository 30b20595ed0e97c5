/*
 * Turns becoming current into joining the current registry; with none set, nothing happens.
 */
#include "world/SubsceneData.h"

#include "platform/ComponentRegistry.h"
#include "world/SleepTimeModifier.h"

NIBU_COMPONENT(SubsceneData);

void SubsceneData::SetCurrentScene() {
    if (SceneData* current = currentScene.Get()) current->AddSubscene(this);
}
