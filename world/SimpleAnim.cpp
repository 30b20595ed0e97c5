/*
 * Registers the component, whose frame step is an empty virtual method.
 */
#include "world/SimpleAnim.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(SimpleAnim);
