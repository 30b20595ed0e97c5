/*
 * Registers the image component; its behaviour is inline in the header.
 */
#include "ui/UnmaskableImage.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(UnmaskableImage);
