#pragma once
// Dialogue: the conversations of one talkable world object (a visitor, a shopkeeper, a machine),
// authored in the scene on that object. It holds the displayed name, an optional portrait and the
// ordered conversations with their lines, answers, responses, conditions and end events. The
// dialogue manager (story/DialogueManager.h) chooses and plays them; this class answers the
// condition tests, the live numbers lines embed, the text-id tools, and the small actions scene
// events call (grants, named conditions, friendship, the camera).
//
// The English name `charName.EN` links the object to its friendship-cache entry
// (GameManager::Characters) by exact name; an object whose name matches no entry is
// non-friendable.

#include "core/CustomDialogueCondition.h"
#include "core/GameManager.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "story/StringT.h"
#include "world/CubicleSleepTime.h"

#include <string>
#include <string_view>
#include <vector>

class DialogueManager;

class Dialogue : public engine::Behaviour {
  public:
    /// One live number a line can embed, shown as a plain decimal integer.
    struct DialogueValue {
        enum class ValueType : int {
            ACTIVITYHOURSLEFT = 0,   ///< whole hours left in the activity (floored)
            ACTIVITYMINUTESLEFT = 1, ///< the minutes part of the time left in the activity
            DIARIESCOLLECTED = 2,    ///< entries of the save's diarySaves
            ITEMSCOLLECTED = 3,      ///< inventory slots, empty ones included
            RECYCLABLES = 4,
            NUMOFFOOD = 5,
            CARROTS = 6,
            EXPLORATION = 7,     ///< the save's maxExploration
            TRAVELHOURSLEFT = 8, ///< whole hours of travel left (floored)
            TRAVELMINSLEFT = 9,  ///< the minutes part of the travel left
        };

        static constexpr engine::RecordInfo kRecord{"Dialogue+DialogueValue"};

        ValueType valueType = ValueType::ACTIVITYHOURSLEFT;

        /// The number's text for the live game state; "" for a value outside the enum.
        std::string Get() const;

        template <class V> void Reflect(V& v) { v.Field("valueType", valueType); }
    };

    /// One line of a conversation; a value type.
    struct DialogueLine {
        static constexpr engine::RecordInfo kRecord{"Dialogue+DialogueLine", engine::RecordKind::Struct};

        StringT text;
        std::vector<DialogueValue> values; ///< fill the placeholders "{0}", "{1}"... in order
        engine::Event dialogueEvent;       ///< fired when the line starts to show

        /// The text to show: with values, the composite format of the text over the values' texts;
        /// without, the text unchanged (braces included). Logs "Is Value safe? => " and the answer.
        /// Throws engine::FormatError (std::runtime_error) when a placeholder has no value.
        std::string Get() const;
        /// Get() without the throw: false, with `error` set and `out` the unformatted text, when
        /// the text's placeholders do not match its values.
        bool TryGet(std::string& out, std::string& error) const;

        template <class V> void Reflect(V& v) {
            v.Field("text", text);
            v.Field("values", values);
            v.Field("dialogueEvent", dialogueEvent);
        }
    };

    /// One conversation: its lines, answers, responses, the tests that offer it and its end events.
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

        /// Stranger is the first meeting and BestFriendForever the best-friend conversation;
        /// neither is drawn at random.
        enum class FriendshipRequirement : int {
            All = 0,
            Stranger = 1,
            Acquaintance = 2,
            Friend = 3,
            GoodFriend = 4,
            BestFriend = 5,
            BestFriendForever = 6,
        };

        /// A text condition: "friendship:NAME:N", "savedSleep:FLAG", or a named condition of the
        /// character (GameManager::Characters::Condition). The sleep schedule's friendship
        /// modifier holds the same record.
        struct ConvoCondition {
            static constexpr engine::RecordInfo kRecord{"Dialogue+Conversation+ConvoCondition"};

            std::string conditionName;
            bool unfulfilled = false; ///< passes when the test fails

            /// The test for the character named `characterName` (slug-key lookup). A malformed
            /// "friendship" name (no known character, no integer) is a content error: logged with
            /// `owner` and what was expected, and the condition fails whatever `unfulfilled` says.
            bool CheckCondition(std::string_view characterName, std::string_view owner = {}) const;

            template <class V> void Reflect(V& v) {
                v.Field("conditionName", conditionName);
                v.Field("unfulfilled", unfulfilled);
            }
        };

        static constexpr engine::RecordInfo kRecord{"Dialogue+Conversation"};

        ConvoType convoType = ConvoType::None;
        FriendshipRequirement friendshipRequirement = FriendshipRequirement::All;
        bool busy = false;                                     ///< for a character who has talked since the last activity change
        std::vector<ConvoCondition> conditionsRequired;        ///< all must pass
        std::vector<CustomDialogueCondition> customConditions; ///< all must pass
        std::vector<GameManager::DateRange> dateRanges;        ///< when set, one holds the clock's date
        std::vector<CubicleSleepTime::Timing> timeRanges;      ///< when set, one holds the clock's hour
        bool priorityConvo = false;                            ///< offered before any random choice
        bool nonrollable = false;                              ///< played only by index
        bool _invert = false;                                  ///< ItemRequest, MoneyRequest: the character gives
        int itemNumber = 0;                                    ///< requested, traded away or given; 0 = none
        int itemNumberReward = 0;                              ///< received in a TradeRequest
        int nextActivityNum = 0;                               ///< started by an ActivityRequest
        int carrotAmount = 0;                                  ///< paid, given or rewarded
        std::vector<DialogueLine> introText;
        DialogueLine yes; ///< empty text: no yes button
        DialogueLine no;  ///< empty text: no no button
        std::vector<DialogueLine> yesResponse;
        std::vector<DialogueLine> yesButNoResponse;
        std::vector<DialogueLine> noResponse;
        engine::Event endDialogueEvent;
        engine::Event endDialogueYesEvent;
        engine::Event endDialogueNoEvent;
        engine::Event endDialogueYesButNoEvent;

        bool YesExists() const;
        bool NoExists() const;
        bool YesNoExists() const { return YesExists() || NoExists(); }

        /// Editor: gives every text an id under the prefix `idRef` ("Zaru_0_"); answers whose
        /// English text is empty are cleared and their responses dropped, with a warning.
        void SetID(const std::string& idRef);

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

    std::string overrideSprite;              ///< portrait resource path ("" = none)
    StringT charName;                        ///< displayed name; EN is the friendship-cache key
    std::vector<Conversation> conversations; ///< authored order; addressed by index
    bool noCharExists = false;               ///< run-time: a lookup found no cache entry
    int chatCounter = 0;                     ///< raised by the choice, read by PESTER; not saved
    std::string jsonData;                    ///< exchange text of Import and Export

    template <class V> void Reflect(V& v) {
        v.Field("overrideSprite", overrideSprite);
        v.Field("charName", charName);
        v.Field("conversations", conversations);
        v.Field("chatCounter", chatCounter);
        v.Field("jsonData", jsonData);
    }

    template <class M> static void ReflectMethods(M& m) {
        m.Method("InitiateConvo", static_cast<void (Dialogue::*)(int)>(&Dialogue::InitiateConvo));
        m.Method("UseCarrots", &Dialogue::UseCarrots);
        m.Method("AddCarrots", &Dialogue::AddCarrots);
        m.Method("SpawnCarrots", &Dialogue::SpawnCarrots);
        m.Method("AddGachaTicket", &Dialogue::AddGachaTicket);
        m.Method("Additem", &Dialogue::Additem);
        m.Method("SpawnItem", &Dialogue::SpawnItem);
        m.Method("UseShipTicket", &Dialogue::UseShipTicket);
        m.Method("SetActivity", &Dialogue::SetActivity);
        m.Method("AddFriendship", &Dialogue::AddFriendship);
        m.Method("CompleteCondition", &Dialogue::CompleteCondition);
        m.Method("CompleteDailyCondition", &Dialogue::CompleteDailyCondition);
        m.Method("CompleteMonthlyCondition", &Dialogue::CompleteMonthlyCondition);
        m.Method("CompleteYearlyCondition", &Dialogue::CompleteYearlyCondition);
        m.Method("RemoveCondition", &Dialogue::RemoveCondition);
        m.Method("AddhasKey", &Dialogue::AddhasKey);
        m.Method("SaveChar", &Dialogue::SaveChar);
        m.Method("Focus", &Dialogue::Focus);
        m.Method("Free", &Dialogue::Free);
        m.Method("SetBusy", &Dialogue::SetBusy);
        m.Method("SetIDs", &Dialogue::SetIDs);
        m.Method("Import", &Dialogue::Import);
        m.Method("Export", &Dialogue::Export);
    }

    // character lookup

    /// The cached friendship-cache entry (exact name `charName.EN`); the first lookup's hit is
    /// cached, and a miss while a game manager runs is remembered in noCharExists. Valid for one call.
    GameManager::Characters* Character();
    /// The same lookup, without caching.
    GameManager::Characters* GetCharacter() const;

    // starting a conversation (forwarded to the UI controller's dialogue manager)

    /// Plays the conversation the manager's viability rules choose.
    void InitiateConvo();
    /// Plays conversation i without any check.
    void InitiateConvo(int i);

    // condition tests

    /// True when every text condition of `convo` passes (true for none).
    bool CheckConditions(const Conversation& convo) const;
    bool CheckCondition(const Conversation::ConvoCondition& c) const;
    /// False without a character. Otherwise whether the character holds a condition named `name`;
    /// one found but expired is renewed (dated now) first.
    bool CheckForCondition(std::string_view name);

    // scene actions

    void UseCarrots(int i);
    void AddCarrots(int i);
    void SpawnCarrots(int i);
    void AddGachaTicket(int i);
    void Additem(int itemNum);
    void SpawnItem(std::string sprite);
    void UseShipTicket();
    void SetActivity(int i);
    /// The character's friendShiplevel += i: no clamping.
    void AddFriendship(int i);
    void CompleteCondition(std::string name);        ///< never expires
    void CompleteDailyCondition(std::string name);   ///< 1 day
    void CompleteMonthlyCondition(std::string name); ///< 28 days
    void CompleteYearlyCondition(std::string name);  ///< 365 days
    void RemoveCondition(std::string name);
    /// Stores "" under the preference key (the ISONEDIALOGUE condition then fails).
    void AddhasKey(std::string key);
    /// Stamps the named flag (SaveManager::SaveSleep).
    void SaveChar(std::string name);
    /// The world camera focuses on this object's x.
    void Focus();
    /// The world camera returns to free mode.
    void Free();
    /// Marks every conversation of type None busy.
    void SetBusy();

    // editor operations (inspector buttons, open to the host's `call`)

    /// charName.ID = "CHAR_" + upper-case EN; conversation i gets SetID(object name + "_" + i + "_").
    void SetIDs();
    /// Writes every conversation's texts to jsonData: comma-separated text records.
    void Export();
    /// Copies every language of the records in jsonData into the texts of the same id, then exports.
    void Import();

  private:
    /// The UI controller's dialogue manager; none is logged as an error.
    DialogueManager* Manager() const;
    /// The live game manager; none is logged as an error naming `action`.
    GameManager* RunningGame(std::string_view action) const;
    /// Adds the named condition unless CheckForCondition finds it (renewing an expired one).
    void Complete(std::string_view action, std::string name, int expiryDays);

    engine::Ref<GameManager> cachedManager_; ///< whose cache `cachedIndex_` points into
    int cachedIndex_ = -1;                   ///< position in GameManager::_Characters; -1 = none
};

NIBU_REFLECT_ENUM(Dialogue::DialogueValue::ValueType, "Dialogue+DialogueValue+ValueType",
                  {"ACTIVITYHOURSLEFT", Dialogue::DialogueValue::ValueType::ACTIVITYHOURSLEFT},
                  {"ACTIVITYMINUTESLEFT", Dialogue::DialogueValue::ValueType::ACTIVITYMINUTESLEFT},
                  {"DIARIESCOLLECTED", Dialogue::DialogueValue::ValueType::DIARIESCOLLECTED},
                  {"ITEMSCOLLECTED", Dialogue::DialogueValue::ValueType::ITEMSCOLLECTED},
                  {"RECYCLABLES", Dialogue::DialogueValue::ValueType::RECYCLABLES},
                  {"NUMOFFOOD", Dialogue::DialogueValue::ValueType::NUMOFFOOD},
                  {"CARROTS", Dialogue::DialogueValue::ValueType::CARROTS},
                  {"EXPLORATION", Dialogue::DialogueValue::ValueType::EXPLORATION},
                  {"TRAVELHOURSLEFT", Dialogue::DialogueValue::ValueType::TRAVELHOURSLEFT},
                  {"TRAVELMINSLEFT", Dialogue::DialogueValue::ValueType::TRAVELMINSLEFT});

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
