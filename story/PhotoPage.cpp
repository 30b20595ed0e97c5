#include "story/PhotoPage.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(PhotoPage);
