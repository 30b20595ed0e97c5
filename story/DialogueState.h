#pragma once
// What the friendship cache and the custom conditions read of conversations: a conversation's
// character name, its chat counter and the name of its object, and the best-friend conversation
// each friendship-cache entry holds.
// The Dialogue component carries no conversation records, so the accessors read its
// characterName for the English character name and keep the chat counters here.

#include "platform/Reflect.h"
#include "story/Dialogue.h"

#include <string>
#include <utility>

using DialogueConversation = Dialogue::Conversation;

class DialogueState {
  public:
    DialogueState() = delete;

    /// The English text of the conversation's character name: the friendship-cache key.
    static std::string CharNameEN(const Dialogue& dialogue);
    /// The name of the conversation's scene object: the key of a character without friendship.
    static const std::string& ObjectName(const Dialogue& dialogue);
    /// How often the conversation choice has picked this conversation's object; not saved.
    static int ChatCounter(const Dialogue& dialogue);
    static void SetChatCounter(const Dialogue& dialogue, int count);
};
