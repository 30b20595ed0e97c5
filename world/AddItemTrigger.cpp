/*
 * Registers the pickup component, whose members are inline in the header.
 */
#include "world/AddItemTrigger.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(AddItemTrigger);
