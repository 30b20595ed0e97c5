#include "economy/FertiliserSystem.h"

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"

NIBU_COMPONENT(FertiliserSystem);

void FertiliserSystem::UseFertiliser() {
    engine::Log::Info("FertiliserSystem: UseFertiliser");
}

void FertiliserSystem::UseSuperFertiliser() {
    engine::Log::Info("FertiliserSystem: UseSuperFertiliser");
}
