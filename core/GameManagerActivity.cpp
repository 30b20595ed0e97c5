// The activity table's lookups and eligibility tests, and the month-and-day ranges.

#include "core/GameManagerLive.h"
#include "economy/CashShopUIPage.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

#include <stdexcept>
#include <string>

using game_manager::Live;

// ---- month-and-day ranges ----

bool GameManager::DateRange::Check(engine::DateTime date) const {
    const int month = date.Month();
    const int day = date.Day();
    if (from.month == to.month) return month == from.month && from.day <= day && day < to.day;
    // A range whose from month comes after its to month would cross the year end: it never holds.
    if (month < from.month || month > to.month) return false;
    if (month == from.month) return day >= from.day;
    if (month == to.month) return day < to.day;
    return true;
}

// ---- the table ----

GameManager::Activity& GameManager::GetCurrentActivity() {
    const int number = Live().currentActivity;
    if (number < 0 || number >= activities.Length()) {
        throw std::out_of_range("current activity " + std::to_string(number) + " is not in the activity table (" +
                                std::to_string(activities.Length()) + " entries)");
    }
    return activities[static_cast<std::size_t>(number)];
}

void GameManager::CheckActivity(int number) {
    if (number < 0 || number >= activities.Length()) {
        engine::Log::Error("GameManager '" + gameObject().Path() + "': activity " + std::to_string(number) +
                           " is not in the activity table (" + std::to_string(activities.Length()) + " entries)");
        return;
    }
    const bool eligible = activities[static_cast<std::size_t>(number)].Check();
    engine::Log::Info("Activity " + std::to_string(number) + " check: " + (eligible ? "true" : "false"));
}

int GameManager::Activity::GetActivityNum() const {
    if (GameManager* gm = GameManager::instance) {
        for (int i = 0; i < gm->activities.Length(); ++i) {
            if (gm->activities[static_cast<std::size_t>(i)].activityName == activityName) return i;
        }
    }
    throw std::runtime_error("activity not in array");
}

// ---- eligibility ----

bool GameManager::Activity::Check() const {
    // The order is part of the behaviour: a RANDOM condition among the items test draws from the
    // global generator only when the tests before it passed.
    return CheckLocation() && CheckDates() && CheckCarrots() && CheckItems() && CheckFriendship() && CheckTiming() &&
           CheckSleep();
}

bool GameManager::Activity::CheckLocation() const {
    return mainLocation == Live().location && location != SubLocation::None;
}

bool GameManager::Activity::CheckDates() const {
    if (dates.empty()) return true;
    const engine::DateTime now = GameManager::CurrentTime();
    for (const DateRange& range : dates) {
        if (range.Check(now)) return true;
    }
    return false;
}

bool GameManager::Activity::CheckCarrots() const {
    const int carrots = Live().carrots;
    if (requiredCarrots > 0 && carrots < requiredCarrots) return false;
    return maximumCarrots <= 0 || carrots < maximumCarrots;
}

bool GameManager::Activity::CheckItems() const {
    if (clubMoon && !CashShopUIPage::IsClubMoonSubscribed()) return false;
    for (const CustomDialogueCondition& condition : conditions) {
        if (!condition.Check(nullptr)) return false;
    }
    for (int item : requiredItems) {
        if (!SaveManager::HasInventoryItem(item)) return false;
    }
    return true;
}

bool GameManager::Activity::CheckFriendship() const {
    const GameManager* gm = GameManager::instance;
    if (!gm) return true; // no cache: no character matches, and an unmatched name passes
    for (const Friendships& minimum : _friendships) {
        // Every cache entry of exactly that name must reach the level; a name no entry has passes.
        for (const Characters& character : gm->_Characters) {
            if (character.name == minimum.name && character.friendShiplevel < minimum.friendship) return false;
        }
    }
    return true;
}

bool GameManager::Activity::CheckTiming() const {
    if (timings.empty()) return true;
    for (const CubicleSleepTime::Timing& window : timings) {
        if (window.Check()) return true;
    }
    return false;
}

bool GameManager::Activity::CheckSleep() const {
    for (const std::string& name : restrictedSleepTime) {
        if (SaveManager::SaveSleepExists(name)) return false;
    }
    for (const std::string& name : sleepTimeRequired) {
        if (!SaveManager::SaveSleepExists(name)) return false;
    }
    return true;
}
