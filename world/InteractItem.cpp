/*
 * Registers the tappable prop, whose empty tap handler sits in the class.
 */
#include "world/InteractItem.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(InteractItem);
