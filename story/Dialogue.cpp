#include "story/Dialogue.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(Dialogue);
