/*
 * Registers the display component, which adds no behaviour of its own.
 */
#include "ui/TicketDisplay.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(TicketDisplay);
