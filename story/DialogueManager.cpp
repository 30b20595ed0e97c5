#include "story/DialogueManager.h"

#include "platform/ComponentRegistry.h"
#include "story/Dialogue.h"

NIBU_COMPONENT(DialogueManager);

void DialogueManager::InitiateConvo(Dialogue* dialogue) {
    ++conversations;
    lastDialogue = dialogue;
}
