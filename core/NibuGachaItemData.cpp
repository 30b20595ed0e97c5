/*
 * Registers the capsule catalogue type with the engine as a data asset.
 */
#include "core/NibuGachaItemData.h"

#include "platform/ComponentRegistry.h"

NIBU_DATA_ASSET(NibuGachaItemData);
