#pragma once
// What the friendship cache and the custom conditions read of conversations: a conversation's
// character name, its chat counter and the name of its object, and the best-friend conversation
// each friendship-cache entry holds.
// The Dialogue component carries no conversation records, so the accessors read its
// characterName for the English character name and keep the chat counters here.

#include "platform/Reflect.h"

#include <string>
#include <utility>

class Dialogue;

/// A conversation as far as the friendship cache needs one: its type and requested item decide
/// whether best-friend level needs an item, and the id tool gives it its text-id prefix.
struct DialogueConversation {
    enum class ConvoType : int {
        None = 0,
        Casual = 1,
        ActivityRequest = 2,
        TradeRequest = 3,
        ItemRequest = 4,
        MoneyRequest = 5,
        AdsRequest = 6,
    };

    static constexpr engine::RecordInfo kRecord{"Dialogue+Conversation"};

    ConvoType convoType = ConvoType::None;
    int itemNumber = 0; ///< the item requested; 0 = none
    std::string idRef;  ///< run-time: the text-id prefix SetID gave; not stored

    /// Gives the conversation's texts their ids under the prefix `ref`.
    void SetID(std::string ref) { idRef = std::move(ref); }

    template <class V> void Reflect(V& v) {
        v.Field("convoType", convoType);
        v.Field("itemNumber", itemNumber);
    }
};

NIBU_REFLECT_ENUM(DialogueConversation::ConvoType, "Dialogue+Conversation+ConvoType",
                  {"None", DialogueConversation::ConvoType::None}, {"Casual", DialogueConversation::ConvoType::Casual},
                  {"ActivityRequest", DialogueConversation::ConvoType::ActivityRequest},
                  {"TradeRequest", DialogueConversation::ConvoType::TradeRequest},
                  {"ItemRequest", DialogueConversation::ConvoType::ItemRequest},
                  {"MoneyRequest", DialogueConversation::ConvoType::MoneyRequest},
                  {"AdsRequest", DialogueConversation::ConvoType::AdsRequest});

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
