/*
 * Registers the component, which adds no behaviour of its own.
 */
#include "world/OvelDontDestroyOnLoad.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(OvelDontDestroyOnLoad);
