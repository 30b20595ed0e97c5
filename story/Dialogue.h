#pragma once
// A visitor's conversations, on the visitor's tappable object.
// The conversation records as the dialogue manager plays them; text conditions pass when there
// are none, and line values give the empty text.

#include "core/CustomDialogueCondition.h"
#include "core/GameManager.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Reflect.h"
#include "story/StringT.h"
#include "world/CubicleSleepTime.h"

#include <string>
#include <utility>
#include <vector>

class Dialogue : public engine::Behaviour {
  public:
    struct DialogueValue {
        enum class ValueType : int {
            ACTIVITYHOURSLEFT = 0,
        };
        static constexpr engine::RecordInfo kRecord{"Dialogue+DialogueValue"};
        ValueType valueType = ValueType::ACTIVITYHOURSLEFT;
        std::string Get() const { return {}; }
        template <class V> void Reflect(V& v) { v.Field("valueType", valueType); }
    };

    struct DialogueLine {
        static constexpr engine::RecordInfo kRecord{"Dialogue+DialogueLine", engine::RecordKind::Struct};
        StringT text;
        std::vector<DialogueValue> values;
        engine::Event dialogueEvent;

        /// The text with "{k}" replaced by value k; throws std::runtime_error for a placeholder
        /// past the values.
        std::string Get() const;

        template <class V> void Reflect(V& v) {
            v.Field("text", text);
            v.Field("values", values);
            v.Field("dialogueEvent", dialogueEvent);
        }
    };

    struct Conversation {
        enum class ConvoType : int {
            None = 0,
            Casual = 1,
            ActivityRequest = 2,
            TradeRequest = 3,
            ItemRequest = 4,
            MoneyRequest = 5,
            AdsRequest = 6,
        };
        enum class FriendshipRequirement : int {
            All = 0,
            Stranger = 1,
            Acquaintance = 2,
            Friend = 3,
            GoodFriend = 4,
            BestFriend = 5,
            BestFriendForever = 6,
        };
        struct ConvoCondition {
            static constexpr engine::RecordInfo kRecord{"Dialogue+Conversation+ConvoCondition"};
            std::string conditionName;
            bool unfulfilled = false;
            template <class V> void Reflect(V& v) {
                v.Field("conditionName", conditionName);
                v.Field("unfulfilled", unfulfilled);
            }
        };

        static constexpr engine::RecordInfo kRecord{"Dialogue+Conversation"};

        ConvoType convoType = ConvoType::None;
        FriendshipRequirement friendshipRequirement = FriendshipRequirement::All;
        bool busy = false;
        std::vector<ConvoCondition> conditionsRequired;
        std::vector<CustomDialogueCondition> customConditions;
        std::vector<GameManager::DateRange> dateRanges;
        std::vector<CubicleSleepTime::Timing> timeRanges;
        bool priorityConvo = false;
        bool nonrollable = false;
        bool _invert = false;
        int itemNumber = 0;
        int itemNumberReward = 0;
        int nextActivityNum = 0;
        int carrotAmount = 0;
        std::vector<DialogueLine> introText;
        DialogueLine yes;
        DialogueLine no;
        std::vector<DialogueLine> yesResponse;
        std::vector<DialogueLine> yesButNoResponse;
        std::vector<DialogueLine> noResponse;
        engine::Event endDialogueEvent;
        engine::Event endDialogueYesEvent;
        engine::Event endDialogueNoEvent;
        engine::Event endDialogueYesButNoEvent;
        std::string idRef; ///< run-time: the text-id prefix SetID gave

        bool YesExists() const { return !yes.text.Get().empty(); }
        bool NoExists() const { return !no.text.Get().empty(); }
        void SetID(std::string ref) { idRef = std::move(ref); }

        template <class V> void Reflect(V& v) {
            v.Field("convoType", convoType);
            v.Field("friendshipRequirement", friendshipRequirement);
            v.Field("busy", busy);
            v.Field("conditionsRequired", conditionsRequired);
            v.Field("customConditions", customConditions);
            v.Field("dateRanges", dateRanges);
            v.Field("timeRanges", timeRanges);
            v.Field("priorityConvo", priorityConvo);
            v.Field("nonrollable", nonrollable);
            v.Field("_invert", _invert);
            v.Field("itemNumber", itemNumber);
            v.Field("itemNumberReward", itemNumberReward);
            v.Field("nextActivityNum", nextActivityNum);
            v.Field("carrotAmount", carrotAmount);
            v.Field("introText", introText);
            v.Field("yes", yes);
            v.Field("no", no);
            v.Field("yesResponse", yesResponse);
            v.Field("yesButNoResponse", yesButNoResponse);
            v.Field("noResponse", noResponse);
            v.Field("endDialogueEvent", endDialogueEvent);
            v.Field("endDialogueYesEvent", endDialogueYesEvent);
            v.Field("endDialogueNoEvent", endDialogueNoEvent);
            v.Field("endDialogueYesButNoEvent", endDialogueYesButNoEvent);
        }
    };

    std::string characterName; ///< who speaks (for logs and tests)
    std::string overrideSprite;
    StringT charName;
    std::vector<Conversation> conversations;
    int chatCounter = 0;

    bool CheckConditions(const Conversation& convo) const {
        (void)convo;
        return true;
    }
    void InitiateConvo(int i);

    template <class V> void Reflect(V& v) {
        v.Field("characterName", characterName);
        v.Field("overrideSprite", overrideSprite);
        v.Field("charName", charName);
        v.Field("conversations", conversations);
        v.Field("chatCounter", chatCounter);
    }
};

NIBU_REFLECT_ENUM(Dialogue::DialogueValue::ValueType, "Dialogue+DialogueValue+ValueType",
                  {"ACTIVITYHOURSLEFT", Dialogue::DialogueValue::ValueType::ACTIVITYHOURSLEFT});
NIBU_REFLECT_ENUM(Dialogue::Conversation::ConvoType, "Dialogue+Conversation+ConvoType",
                  {"None", Dialogue::Conversation::ConvoType::None}, {"Casual", Dialogue::Conversation::ConvoType::Casual},
                  {"ActivityRequest", Dialogue::Conversation::ConvoType::ActivityRequest},
                  {"TradeRequest", Dialogue::Conversation::ConvoType::TradeRequest},
                  {"ItemRequest", Dialogue::Conversation::ConvoType::ItemRequest},
                  {"MoneyRequest", Dialogue::Conversation::ConvoType::MoneyRequest},
                  {"AdsRequest", Dialogue::Conversation::ConvoType::AdsRequest});
NIBU_REFLECT_ENUM(Dialogue::Conversation::FriendshipRequirement, "Dialogue+Conversation+FriendshipRequirement",
                  {"All", Dialogue::Conversation::FriendshipRequirement::All},
                  {"Stranger", Dialogue::Conversation::FriendshipRequirement::Stranger},
                  {"Acquaintance", Dialogue::Conversation::FriendshipRequirement::Acquaintance},
                  {"Friend", Dialogue::Conversation::FriendshipRequirement::Friend},
                  {"GoodFriend", Dialogue::Conversation::FriendshipRequirement::GoodFriend},
                  {"BestFriend", Dialogue::Conversation::FriendshipRequirement::BestFriend},
                  {"BestFriendForever", Dialogue::Conversation::FriendshipRequirement::BestFriendForever});
