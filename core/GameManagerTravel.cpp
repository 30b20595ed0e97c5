// Travel of the game manager: the blimp route, the timed stays and the leave routines.

#include "core/GameManagerLive.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "ui/Blackout.h"

#include <cmath>
#include <stdexcept>
#include <string>

using game_manager::Live;

namespace {

using Location = GameManager::Location;

// The route is a ring, MushroomVillage, Yukiyama, City, Forest, Vuredudiz and back. A value
// outside the enumeration also falls through to the saved destination.
Location NextStop(Location from) {
    switch (from) {
    case Location::MushroomVillage:
        return Location::Yukiyama;
    case Location::Yukiyama:
        return Location::City;
    case Location::City:
        return Location::Forest;
    case Location::Forest:
        return Location::Vuredudiz;
    case Location::Vuredudiz:
        return Location::MushroomVillage;
    case Location::Blimp:
        break;
    }
    return Live().travelLocation; // boarding on the blimp keeps the destination
}

// These lengths are in hours, the unit SetTravelTime stores.
constexpr int kFlightHours = 2;
constexpr int kShortestStay = 48;
constexpr int kLongestStay = 53;

} // namespace

// An empty condition list makes the routine viable unconditionally.
bool GameManager::LeaveParameter::LeaveRoutine::Viable() const {
    return viability.empty() || CustomDialogueCondition::CheckAny(viability);
}

// The destination is worked out before location becomes Blimp; in the reverse order NextStop would
// see the blimp and return the old destination.
void GameManager::TravelOnBlimp() {
    Save& save = Live();
    save.travelLocation = NextStop(save.location);
    save.location = Location::Blimp;
    SetTravelTime(kFlightHours);
    engine::Log::Info("Travelling on blimp!");
    RandomActivity();
}

// Start date and OA mirror are written together, since the JSON copy carries only the mirror.
// Negative hours mean a stay without an end.
void GameManager::SetTravelTime(int hours) {
    Save& save = Live();
    const engine::DateTime now = CurrentTime();
    save.travelStartTime = now;
    save.travelTimeOA = now.ToOADateFloat();
    save.travelTime = hours;
}

// The end is inclusive: a 2-hour flight begun at 10:00 is over at 12:00 exactly. A negative length
// never ends.
bool GameManager::TravelOver() const {
    const Save& save = Live();
    if (save.travelTime < 0) return false;
    return (CurrentTime() - save.travelStartTime).TotalHours() >= save.travelTime;
}

// Works in whole minutes: 30.9 minutes into a 2-hour flight, 120 - 30 leaves 90. With checkHours
// the result is that 90, without it the 30 beyond full hours. Once the time has run out the result
// can be negative.
int GameManager::TravelTimeRemaining(bool checkHours) const {
    const Save& save = Live();
    const int elapsed = static_cast<int>(std::trunc((CurrentTime() - save.travelStartTime).TotalMinutes()));
    const int left = save.travelTime * 60 - elapsed;
    return checkHours ? left : left % 60;
}

// List order is priority: the first viable routine for the location wins. The reference points
// into leaveParameters, and finding none throws.
const GameManager::LeaveParameter::LeaveRoutine& GameManager::GetLeaveRoutine() const {
    const Location here = Live().location;
    for (const LeaveParameter& parameter : leaveParameters) {
        if (parameter.location != here) continue;
        for (const LeaveParameter::LeaveRoutine& routine : parameter.routines)
            if (routine.Viable()) return routine;
    }
    engine::Log::Error("Leave parameters don't exist!");
    throw std::runtime_error("Leave parameters don't exist!");
}

// Zero means no leave is pending. A negative leaveShownFor_ accepts whichever activity is current,
// otherwise only the awaited one gets the leave queued; the pending leave is cleared in both
// cases.
void GameManager::QueueLeaveOnShow() {
    if (leaveToQueue_ == 0) return;
    Save& save = Live();
    if (leaveShownFor_ < 0 || leaveShownFor_ == save.currentActivity) save.NextActivity = leaveToQueue_;
    leaveToQueue_ = 0;
    leaveShownFor_ = -1;
}

void GameManager::RepairLocation() {
    Save& save = Live();
    if (!engine::EnumName(save.location).empty()) return;
    engine::Log::Error("The save's location " + std::to_string(static_cast<int>(save.location)) +
                       " is not a GameManager.Location; it counts as MushroomVillage");
    save.location = Location::MushroomVillage;
}

// The number is cast without a range check; RepairLocation turns an unnamed value back into
// MushroomVillage.
void GameManager::SetLocation(int mainLoc) {
    Live().location = static_cast<Location>(mainLoc);
}

void GameManager::TravelStep() {
    Save& save = Live();
    if (save.location != Location::Blimp) {
        const LeaveParameter::LeaveRoutine& routine = GetLeaveRoutine();
        // With a fade the pre-leave activity is shown later, and showing it writes its own
        // follow-up into the queue: the leave is queued once it is shown, or it would be lost.
        leaveToQueue_ = routine.leaveActivity;
        leaveShownFor_ = -1;
        const int leave = routine.leaveActivity;
        // Comparing this count after SetActivity tells whether the activity was shown within the
        // call or is still waiting for the fade.
        const int shownBefore = activityShows_;
        SetActivity(routine.preLeaveActivity, true, true);
        const Blackout* fade = blackout ? blackout.Get() : Blackout::instance;
        if (activityShows_ == shownBefore && fade && fade->FadingInProgress()) {
            leaveShownFor_ = save.currentActivity; // the fade's callback shows it, and queues the leave
            return;
        }
        leaveToQueue_ = 0;
        // Written after SetActivity so that the leave replaces any follow-up queued by the
        // showing.
        save.NextActivity = leave;
        return;
    }
    save.location = save.travelLocation;
    // The village gets -1, which TravelOver never reports as over, so the stay there is not timed.
    const int stay = save.location == Location::MushroomVillage ? -1 : engine::Random::Range(kShortestStay, kLongestStay + 1);
    SetTravelTime(stay);
    RandomActivity();
}
