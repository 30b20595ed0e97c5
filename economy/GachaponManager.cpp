#include "economy/GachaponManager.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(GachaponManager);
