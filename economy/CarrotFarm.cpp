#include "economy/CarrotFarm.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(CarrotFarm);
