#pragma once
// CustomDialogueCondition: the game's one data-driven test. A small record set in scene data that
// asks one question of the live game state (carrots, days played, items, friendship, the clock,
// the deep forest, the battery...) and may be reversed. Activities, leave routines, shop items,
// travel arrows, music, forest environments, fish, sleep-time modifiers and letters evaluate it
// without a conversation; conversation lines pass the conversation being evaluated.

#include "platform/Reflect.h"

#include <span>
#include <string>

class Dialogue;

class CustomDialogueCondition {
  public:
    enum class ConditionType : int {
        CARROTS = 0,
        DAYSPLAYED = 1,
        DIARIESCOLLECTED = 2,
        RECYCLABLES = 3,
        LASTTALKDAYS = 4,
        ITEMREQUIRED = 5,
        CLUBMOON = 6,
        PESTER = 7,
        FOOD = 8,
        DAYOFWEEK = 9,
        ACTIVITY = 10,
        CURREXPLORATION = 11,
        EXPLORATION = 12,
        DIARYCOLLECTED = 13,
        EXPLOREPATH = 14,
        ACTIVITYMINUTESLEFT = 15,
        DEATHS = 16,
        RANDOM = 17,
        FERTILISER = 18,
        BATTERY = 19,
        TRAVELTIMELEFT = 20,
        SHIPTICKET = 21,
        SHIPTICKETORCARROT = 22,
        ISONEDIALOGUE = 23,
    };

    static constexpr engine::RecordInfo kRecord{"CustomDialogueCondition"};

    ConditionType conditionType = ConditionType::CARROTS; ///< which question
    bool reverseCheck = false;                            ///< inverts the result, early failures included
    bool exact = false;                                   ///< PESTER only: the chat counter must equal value
    int value = 0;                                        ///< threshold, number or item the kind compares with
    std::string HasValue;                                 ///< ISONEDIALOGUE only: a preference key

    template <class V> void Reflect(V& v) {
        v.Field("conditionType", conditionType);
        v.Field("reverseCheck", reverseCheck);
        v.Field("exact", exact);
        v.Field("value", value);
        v.Field("HasValue", HasValue);
    }

    /// The answer for the live game state. `dialogue` is the conversation being evaluated, or null
    /// for every user that is not a conversation; the two kinds that read a conversation
    /// (LASTTALKDAYS, PESTER) fail without one (before reverseCheck is applied).
    bool Check(const Dialogue* dialogue = nullptr) const;

    /// True when every condition passes (true for none); stops at the first that fails.
    static bool CheckAll(std::span<const CustomDialogueCondition> conditions, const Dialogue* dialogue = nullptr);
    /// True when at least one condition passes (false for none); stops at the first that passes.
    static bool CheckAny(std::span<const CustomDialogueCondition> conditions, const Dialogue* dialogue = nullptr);

  private:
    /// The result before reverseCheck.
    bool Basic(const Dialogue* dialogue) const;
};

NIBU_REFLECT_ENUM(CustomDialogueCondition::ConditionType, "CustomDialogueCondition+ConditionType",
                  {"CARROTS", CustomDialogueCondition::ConditionType::CARROTS},
                  {"DAYSPLAYED", CustomDialogueCondition::ConditionType::DAYSPLAYED},
                  {"DIARIESCOLLECTED", CustomDialogueCondition::ConditionType::DIARIESCOLLECTED},
                  {"RECYCLABLES", CustomDialogueCondition::ConditionType::RECYCLABLES},
                  {"LASTTALKDAYS", CustomDialogueCondition::ConditionType::LASTTALKDAYS},
                  {"ITEMREQUIRED", CustomDialogueCondition::ConditionType::ITEMREQUIRED},
                  {"CLUBMOON", CustomDialogueCondition::ConditionType::CLUBMOON},
                  {"PESTER", CustomDialogueCondition::ConditionType::PESTER},
                  {"FOOD", CustomDialogueCondition::ConditionType::FOOD},
                  {"DAYOFWEEK", CustomDialogueCondition::ConditionType::DAYOFWEEK},
                  {"ACTIVITY", CustomDialogueCondition::ConditionType::ACTIVITY},
                  {"CURREXPLORATION", CustomDialogueCondition::ConditionType::CURREXPLORATION},
                  {"EXPLORATION", CustomDialogueCondition::ConditionType::EXPLORATION},
                  {"DIARYCOLLECTED", CustomDialogueCondition::ConditionType::DIARYCOLLECTED},
                  {"EXPLOREPATH", CustomDialogueCondition::ConditionType::EXPLOREPATH},
                  {"ACTIVITYMINUTESLEFT", CustomDialogueCondition::ConditionType::ACTIVITYMINUTESLEFT},
                  {"DEATHS", CustomDialogueCondition::ConditionType::DEATHS},
                  {"RANDOM", CustomDialogueCondition::ConditionType::RANDOM},
                  {"FERTILISER", CustomDialogueCondition::ConditionType::FERTILISER},
                  {"BATTERY", CustomDialogueCondition::ConditionType::BATTERY},
                  {"TRAVELTIMELEFT", CustomDialogueCondition::ConditionType::TRAVELTIMELEFT},
                  {"SHIPTICKET", CustomDialogueCondition::ConditionType::SHIPTICKET},
                  {"SHIPTICKETORCARROT", CustomDialogueCondition::ConditionType::SHIPTICKETORCARROT},
                  {"ISONEDIALOGUE", CustomDialogueCondition::ConditionType::ISONEDIALOGUE});
