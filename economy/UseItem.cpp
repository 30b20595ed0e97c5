#include "economy/UseItem.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(UseItem);
