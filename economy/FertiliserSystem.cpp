#include "economy/FertiliserSystem.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(FertiliserSystem);
