#include "core/CustomDialogueCondition.h"

#include "core/GameManager.h"
#include "core/GameManagerCharacters.h"
#include "core/GameManagerSave.h"
#include "core/ItemNumbers.h"
#include "core/SaveManager.h"
#include "economy/CashShopUIPage.h"
#include "platform/DateTime.h"
#include "platform/Device.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "story/Dialogue.h"
#include "world/outings/DeepForestManager.h"

#include <cstdint>
#include <optional>
#include <string>

namespace {

// Whole minutes (truncated) from `since` to the game clock. 64 bits: a save may hold any date,
// and the span from year 1 to 9999 does not fit an int's minutes.
std::int64_t WholeMinutesSince(engine::DateTime since) {
    return static_cast<std::int64_t>((GameManager::CurrentTime() - since).TotalMinutes());
}

// Minutes left in the current activity (its duration less the whole minutes since it started);
// none without a game manager or when the save's activity is not in the table.
std::optional<std::int64_t> ActivityMinutesLeft() {
    const GameManager* gm = GameManager::instance;
    const GameManager::Save& save = SaveManager::save;
    if (!gm || save.currentActivity < 0 || save.currentActivity >= gm->activities.Length()) return std::nullopt;
    const auto& activity = gm->activities[static_cast<std::size_t>(save.currentActivity)];
    return activity._activitiesTime - WholeMinutesSince(save.activityStartTime);
}

// The minutes part of the travel time left: the total left modulo 60, keeping its sign.
std::int64_t TravelMinutesPart() {
    const GameManager::Save& save = SaveManager::save;
    const std::int64_t total = static_cast<std::int64_t>(save.travelTime) * 60 - WholeMinutesSince(save.travelStartTime);
    return total % 60;
}

// When the conversation's character was last talked to: the friendable character named by the
// conversation's English character name, else the non-friendable record of its object's name.
std::optional<engine::DateTime> LastTalk(const Dialogue& dialogue) {
    if (const GameManager* gm = GameManager::instance) {
        const std::string& name = dialogue.charName.EN;
        for (const GameManager::Characters& character : gm->_Characters) {
            if (character.name == name) return character.lastTalkDate;
        }
    }
    const auto& records = SaveManager::save.nonfriendableData;
    if (!records) return std::nullopt;
    const std::string& objectName = dialogue.gameObject().name();
    for (const GameManager::NonfriendableData& record : *records) {
        if (record.name == objectName) return engine::DateTime::TryFromOADateFloat(record.lastTalkOA);
    }
    return std::nullopt;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

bool CustomDialogueCondition::Check(const Dialogue* dialogue) const {
    const bool basic = Basic(dialogue);
    return reverseCheck ? !basic : basic;
}

bool CustomDialogueCondition::CheckAll(std::span<const CustomDialogueCondition> conditions, const Dialogue* dialogue) {
    for (const CustomDialogueCondition& condition : conditions) {
        if (!condition.Check(dialogue)) return false;
    }
    return true;
}

bool CustomDialogueCondition::CheckAny(std::span<const CustomDialogueCondition> conditions, const Dialogue* dialogue) {
    for (const CustomDialogueCondition& condition : conditions) {
        if (condition.Check(dialogue)) return true;
    }
    return false;
}

bool CustomDialogueCondition::Basic(const Dialogue* dialogue) const {
    const GameManager::Save& save = SaveManager::save;
    switch (conditionType) {
    case ConditionType::CARROTS:
        return save.carrots >= value;
    case ConditionType::DAYSPLAYED:
        return GameManager::instance && GameManager::instance->daysPlayed >= value;
    case ConditionType::DIARIESCOLLECTED:
        return save.diarySaves && static_cast<std::int64_t>(save.diarySaves->size()) >= value;
    case ConditionType::RECYCLABLES:
        return save.recyclables >= value;
    case ConditionType::LASTTALKDAYS: {
        if (!dialogue) return false;
        const std::optional<engine::DateTime> last = LastTalk(*dialogue);
        return last && (GameManager::CurrentTime() - *last).TotalDays() >= static_cast<double>(value);
    }
    case ConditionType::ITEMREQUIRED:
        return SaveManager::HasInventoryItem(value);
    case ConditionType::CLUBMOON:
        return CashShopUIPage::IsClubMoonSubscribed();
    case ConditionType::PESTER: {
        if (!dialogue) return false;
        const int counter = dialogue->chatCounter;
        return exact ? counter == value : counter >= value;
    }
    case ConditionType::FOOD:
        return SaveManager::NumberFoodLeft() >= value;
    case ConditionType::DAYOFWEEK:
        return static_cast<int>(GameManager::CurrentTime().DayOfWeek()) == value;
    case ConditionType::ACTIVITY:
        return save.currentActivity == value;
    case ConditionType::CURREXPLORATION:
        return DeepForestManager::exploration >= value;
    case ConditionType::EXPLORATION:
        return save.maxExploration >= value;
    case ConditionType::DIARYCOLLECTED:
        return SaveManager::DiaryCollected(value);
    case ConditionType::EXPLOREPATH:
        return !DeepForestManager::path.empty() && EndsWith(DeepForestManager::path, std::to_string(value));
    case ConditionType::ACTIVITYMINUTESLEFT: {
        const std::optional<std::int64_t> left = ActivityMinutesLeft();
        return left && *left >= value;
    }
    case ConditionType::DEATHS:
        return save.deaths >= value;
    case ConditionType::RANDOM:
        // Draws from the global generator as it stands, so a seeded sleep-time roll repeats it.
        return engine::Random::Range(0.f, 100.f) >= static_cast<float>(value);
    case ConditionType::FERTILISER:
        return save.fertiliser >= value;
    case ConditionType::BATTERY:
        // An unknown level reads -1, which no threshold from 0 up passes.
        return engine::Device::BatteryLevel() * 100.f >= static_cast<float>(value);
    case ConditionType::TRAVELTIMELEFT:
        return TravelMinutesPart() >= value;
    case ConditionType::SHIPTICKET:
        return !SaveManager::HasInventoryItem(ItemNumbers::kShipTicket);
    case ConditionType::SHIPTICKETORCARROT:
        return !SaveManager::HasInventoryItem(ItemNumbers::kShipTicket) && save.carrots <= value;
    case ConditionType::ISONEDIALOGUE:
        return !engine::Prefs::HasKey(HasValue);
    }
    // A number outside the enum, from scene data, asks nothing.
    return true;
}
