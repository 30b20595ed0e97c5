#include "story/DialogueManager.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(DialogueManager);
