// The activity scheduler of the game manager: the checks that end an activity, the draw of the next
// one, setting and showing an activity, its location scene and the sleep-time pass.

#include "core/ActivityNumbers.h"
#include "core/GameManagerLive.h"
#include "core/IEnumerableExtension.h"
#include "core/NibuItemData.h"
#include "core/SaveManager.h"
#include "economy/CarrotFarm.h"
#include "economy/CarrotStoreTimer.h"
#include "economy/FertiliserSystem.h"
#include "economy/UseItem.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/ReflectPath.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "platform/Statics.h"
#include "services/publisher/AdManagerChinese.h"
#include "story/DiaryPage.h"
#include "ui/Blackout.h"
#include "ui/CameraManager.h"
#include "ui/UIController.h"
#include "ui/UIWorldItem.h"
#include "world/SceneData.h"
#include "world/SubsceneData.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>
#include <string_view>

// A check pass refreshes the day and night state, then asks whether the current activity has run
// out. If it has, a successor is sought in a fixed order: the queued activity, then a travel step,
// then a random draw. SetActivity stores the chosen number and start time in the live save, and
// RunActivity reads them back from there, either at once or when a fade-out ends. Once the
// location's scene is there, the activity objects are switched, the sleep times are rolled and the
// screen fades in. The save's NextActivity and the counter activityShows_ tie these steps
// together, so the order in which they are written matters.
engine::DateTime GameManager::_currentTime;
bool GameManager::simulatedTime = false;

// The constant exists for the side effect of its initialiser, which registers a reset of both
// clock statics to their starting values.
[[maybe_unused]] static const int kDebugClockStatics = engine::Statics::Register(
    [] {
        GameManager::_currentTime = {};
        GameManager::simulatedTime = false;
    },
    "GameManager debug clock");

using game_manager::Live;

namespace {

constexpr engine::Color kNightTint{0.49f, 0.545f, 0.596f, 1.f};
constexpr int kDebugHours = 10;

/// Fractional minutes from a stamp to now.
double MinutesSince(engine::DateTime start) {
    // Negative when the stamp lies in the future, which ActivityOver takes as a sign that the
    // clock was set back.
    return (GameManager::CurrentTime() - start).TotalMinutes();
}

/// Whole minutes from a stamp to now, truncated towards zero.
int WholeMinutesSince(engine::DateTime start) {
    return static_cast<int>(std::trunc(MinutesSince(start)));
}

// The manager's own reference wins over the global instance. The result can be null when neither
// is set, so callers test it.
Blackout* Fade(GameManager& gm) {
    return gm.blackout ? gm.blackout.Get() : Blackout::instance;
}

CameraManager* Camera(GameManager& gm) {
    return gm.cameraManager ? gm.cameraManager.Get() : CameraManager::instance;
}

void CheckUseItems(const std::vector<engine::Ref<UseItem>>& useItems) {
    for (const engine::Ref<UseItem>& item : useItems)
        if (UseItem* use = item.Get()) use->CheckItem();
}

} // namespace

// ---- the checks ----

void GameManager::RunChecks() {
    // Nothing is checked during an ad or a fade. The fade may be the one SetActivity began, whose
    // callback has yet to call RunActivity, and a second change must not start in between.
    if (AdManagerChinese::instance && AdManagerChinese::instance->AdIsRunning()) return;
    if (Blackout* fade = Fade(*this); fade && fade->FadingInProgress()) return;

    CheckTime();
    if (ActivityOver())
        NewActivity();
    else if (isActiveAndEnabled())
        StartRoutine(RollSleepTimes()); // the world follows the new time bucket

    if (FertiliserSystem* fertiliser = fertiliserSystem.Get()) fertiliser->UpdateFertiliser();
    if (CarrotFarm* crop = farm.Get()) crop->UpdateCarrot();
}

void GameManager::CheckTime() {
    const engine::DateTime now = CurrentTime();
    const bool night = SceneData::IsNightHour(now.Hour());
    _cycle = night ? Cycle::Night : Cycle::Day;
    // The tint goes to the shared material, so whatever draws with it changes together; white
    // takes the night tint off again.
    engine::Material::Shared(nightMat.path).color = night ? kNightTint : engine::Color::white();

    // Counts whole days since the first diary entry, dropping the fraction: 2.9 days give 2.
    // Without entries, daysPlayed keeps its former value.
    const Save& save = Live();
    if (save.diarySaves && !save.diarySaves->empty())
        daysPlayed = static_cast<int>((now - save.diarySaves->front().dateAchieved).TotalDays());
}

bool GameManager::ActivityOver() {
    const int number = Live().currentActivity;
    if (number < 0 || number >= activities.Length()) {
        // A save from another table (or a damaged one): drawing anew is the only way back to play.
        engine::Log::Error("The save's current activity " + std::to_string(number) + " is not in the activity table (" +
                           std::to_string(activities.Length()) + " entries); it counts as over");
        return true;
    }
    const Activity& current = activities[static_cast<std::size_t>(number)];
    // A negative duration means the activity does not run out by itself, and this return also
    // skips the endIfOverTiming test.
    if (current._activitiesTime < 0) return false;

    Save& save = Live();
    const double minutes = MinutesSince(save.activityStartTime);
    engine::Log::Info("Minutes in activity: " + engine::FormatDouble(minutes));
    if (minutes >= current._activitiesTime) return true;
    // Such an activity also ends before its minutes are up, as soon as none of its timing windows
    // holds. With an empty list of windows CheckTiming passes, so only the duration counts.
    if (current.endIfOverTiming) return !current.CheckTiming();
    // Without the new stamp the activity would last until the clock caught up. Started at 12:00
    // for 30 minutes and set back to 10:00, it would end at 12:30 instead of 10:30.
    if (minutes < 0) save.activityStartTime = CurrentTime(); // the clock was set back: the mirror keeps its time
    return false;
}

void GameManager::NewActivity() {
    Save& save = Live();
    // The end event fires before the queue is read below, so an activity that a handler queues in
    // the save is picked up in this same pass.
    if (Activity* ending = TableEntry(save.currentActivity)) ending->onEndEvent.Invoke();
    TalkedWith();

    // Zero or less means nothing is queued, so table entry 0 cannot be reached through the queue
    // here.
    if (save.NextActivity >= 1) {
        int n = save.NextActivity;
        engine::Log::Info("Running queued activity: " + std::to_string(n));
        using namespace ActivityNumbers;
        if (n == kWithoutItem71 && SaveManager::HasInventoryItem(kItem71)) n = kWithItem71;
        if (n == kBeforeStolenGas && SaveManager::SaveSleepExists(kStolenGasFlag)) n = kAfterStolenGas;
        NextActivity(n);
        return;
    }
    RepairLocation();
    if (save.location != Location::MushroomVillage && TravelOver()) {
        TravelStep();
        return;
    }
    RandomActivity();
}

void GameManager::NextActivity(int nextActivity) {
    Save& save = Live();
    const int queued = save.NextActivity;
    // Taken before SetActivity, which may run RunActivity before it returns; comparing the counts
    // afterwards tells whether it did.
    const int shownBefore = activityShows_;
    const Activity* current = TableEntry(save.currentActivity);

    if (current && current->carryOverTimeToNext && TableEntry(queued)) {
        // Minutes run past the current activity's end: 75 minutes spent in one of 60 give 15. A
        // queued activity of 40 minutes is then set, while one of 10 is passed over.
        const int elapsed = WholeMinutesSince(save.activityStartTime) - current->_activitiesTime;
        Activity& next = activities[static_cast<std::size_t>(queued)];
        if (elapsed < next._activitiesTime) {
            const engine::DateTime start = save.activityStartTime;
            SetActivity(nextActivity, true, true);
            save.activityStartTime = start; // the mirror keeps the time of the change
        } else {
            // The queued activity would already be over: it passes in an instant.
            next.onStartEvent.Invoke();
            next.onEndEvent.Invoke();
            // Cleared before the draw, because RandomActivity may show its pick at once and
            // RunActivity then stores that pick's own follow-up in this field.
            save.NextActivity = 0;
            RandomActivity();
        }
    } else {
        SetActivity(nextActivity, true, true);
    }

    // The queue this step consumed is cleared, unless the new activity was shown at once: then the
    // queue holds its own follow-up, which must survive.
    if (activityShows_ == shownBefore) save.NextActivity = 0;
    DelaySave();
}

void GameManager::RandomActivity() {
    // Shuffling the numbers gives the same order as shuffling a copy of the table.
    std::vector<int> order(activities.size());
    std::iota(order.begin(), order.end(), 0);
    IEnumerableExtension::Shuffle(order);

    // The walk stops at the first entry that passes, so the entries after it are not tested and
    // their RANDOM conditions draw nothing.
    for (const int number : order) {
        const Activity& entry = activities[static_cast<std::size_t>(number)];
        if (!CheckRequirement(entry)) continue;
        // GetActivityNum searches by activityName, so among entries sharing a name the first in
        // the table is set.
        SetActivity(entry.GetActivityNum(), true, true);
        return;
    }
    // Reached when no entry passes. The save still holds the old activity, so a later check pass
    // can try again.
    const engine::DateTime now = CurrentTime();
    const Location location = Live().location;
    const std::string_view name = engine::EnumName(location);
    engine::Log::Error("No activity to run at " + std::to_string(now.Hour()) + ":" + std::to_string(now.Minute()) + " at " +
                       (name.empty() ? std::to_string(static_cast<int>(location)) : std::string(name)));
}

bool GameManager::CheckRequirement(const Activity& activity) const {
    // Check comes first, so even a nonrollable entry may draw from the global generator for its
    // RANDOM conditions. Swapping the operands would change the draws that follow.
    return activity.Check() && !activity.nonrollable;
}

// Takes the first eligible priority entry in table order, without a shuffle, so the position in
// the table decides between several. The activity it replaces does not get its onEndEvent from
// here.
void GameManager::CheckForPriorityActivity() {
    for (const Activity& entry : activities) {
        if (!entry.priorityActivity || !CheckRequirement(entry)) continue;
        SetActivity(entry.GetActivityNum(), true, true);
        return;
    }
}

// Hands out shuffled copies, so changes to them do not reach the table. No eligibility test is
// made, and the result is empty when no entry has this location.
std::vector<GameManager::Activity> GameManager::GetRandomDFActivity() {
    std::vector<Activity> deep;
    for (const Activity& entry : activities)
        if (entry.location == SubLocation::Forest_Deep) deep.push_back(entry);
    IEnumerableExtension::Shuffle(deep);
    return deep;
}

// ---- setting and showing ----

void GameManager::SetActivity(int activityNum, bool refreshChars, bool fadeout) {
    (void)refreshChars;
    const engine::DateTime now = CurrentTime();
    if (activityNum == ActivityNumbers::kLateFebruaryFifthFrom && DateRange{Date(5, 2), Date(6, 2)}.Check(now) &&
        now.Hour() >= 23)
        activityNum = ActivityNumbers::kLateFebruaryFifth;
    // A negative number selects entry 0. In an empty table even that is refused by the test below,
    // before the camera or the save is touched.
    const int number = activityNum < 0 ? 0 : activityNum;
    if (number >= activities.Length()) {
        // Storing it would make every later start fail on a number the table does not have.
        engine::Log::Error("SetActivity: activity " + std::to_string(activityNum) + " is not in the activity table (" +
                           std::to_string(activities.Length()) + " entries); the current activity is kept");
        return;
    }

    if (CameraManager* camera = Camera(*this)) camera->FreeCam();
    Save& save = Live();
    // The save must be written before the show, because RunActivity takes no number and may run
    // only after the fade.
    save.currentActivity = number;
    save.activityStartTime = now;
    save.activityStartOA = now.ToOADateFloat();

    Activity& activity = activities[static_cast<std::size_t>(number)];
    // Usable items are spent when the activity is set, one per listing, so an item listed twice
    // loses two. Other items only have to be held.
    for (const int item : activity.requiredItems) {
        const Item* catalogued = NibuItemData::GetItem(item);
        if (catalogued && catalogued->usableItem) SaveManager::RemoveInventoryItem(item, 1);
    }
    if (activityNum == ActivityNumbers::kFerryHome || activityNum == ActivityNumbers::kFertilise) {
        // The scene load shows it again once its scene is there.
        if (engine::GameObject* live = activity._activities.Get()) live->SetActive(false);
    }
    DelaySave();

    Blackout* fade = Fade(*this);
    // Without a fade RunActivity is finished when SetActivity returns; with one it runs later,
    // from the callback. NextActivity relies on activityShows_ to tell the two apart.
    if (timelapseMode || !fadeout || !fade)
        RunActivity();
    else
        fade->FadeOutSimple([this] { RunActivity(); });
}

void GameManager::SetActivity(std::string activityNum) {
    // As a decimal parse reads it: blanks around the number and a leading sign are allowed.
    std::string_view text = activityNum;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // std::from_chars does not accept a plus sign, so it is removed here. A digit must follow, or
    // "+-5" would pass as -5.
    if (text.size() > 1 && text.front() == '+' && std::isdigit(static_cast<unsigned char>(text[1]))) text.remove_prefix(1);
    int number = 0;
    const auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Comparing the stop position refuses trailing text: " +12 " gives 12, while "12a" throws. A
    // number too large for an int throws as well, through the error code.
    if (text.empty() || ec != std::errc() || stop != text.data() + text.size())
        throw std::invalid_argument("SetActivity: '" + activityNum + "' is not a whole number");
    SetActivity(number, true, true);
}

void GameManager::RunActivity() {
    Save& save = Live();
    // The number comes from the save, so if it was changed during the fade, the latest one is
    // shown. A number outside the table throws.
    Activity& activity = GetCurrentActivity();

    // The object is made on the first show and reused while it exists. A missing template returns
    // before the queue and the show counter are touched.
    if (!activity._activities) {
        const std::string path = "NibuActivities/" + activity.activityName;
        const std::optional<engine::Template> source = engine::Resources::LoadTemplate(path);
        if (!source) {
            engine::Log::Error("GameManager: activity " + std::to_string(save.currentActivity) + " has no template '" + path +
                               "'; it is not shown");
            return;
        }
        activity.activityTemplate = *source;
        activity._activities = engine::Instantiate(activity.activityTemplate, activity.activityPosition);
        if (!activity._activities) return;
        activity.animCache().clear();
    }

    // Replaces whatever was queued with this activity's own follow-up. NextActivity must not clear
    // it afterwards, which is why the counter goes up below.
    save.NextActivity = activity.nextActivity;
    QueueLeaveOnShow();
    ++activityShows_;
    CheckUseItems(useItems);
    if (DiaryPage* diary = DiaryPage::Page("CheckDiary")) diary->CheckDiary(save.currentActivity);

    CameraManager* camera = Camera(*this);
    if (!camera) throw std::runtime_error("no borders defined or activity location doesnt exist");
    const CameraManager::LocationBorders& borders = camera->GetBorders(activity.location);
    if (borders.extraScene) {
        const engine::Scene loaded = engine::SceneManager::GetSceneByName(borders.sceneName);
        // A scene that is already there is not loaded again, so its arrival is handled by a direct
        // call.
        if (loaded.isLoaded())
            OnLoadedExtraScene(loaded, engine::LoadSceneMode::Additive);
        else if (isActiveAndEnabled())
            StartRoutine(LoadScene(borders.sceneName));
    }
    camera->cameraLocation = activity.location;

    if (isActiveAndEnabled()) {
        if (save.currentActivity == ActivityNumbers::kTutorialGarden)
            StartRoutine(StartTutorial2());
        else if (save.currentActivity == ActivityNumbers::kTutorialTown && save.tutorialProgress == 0)
            StartRoutine(StartTutorial3());
    }
    if (FertiliserSystem* fertiliser = fertiliserSystem.Get()) fertiliser->UpdateFertiliser();
    if (save.tutorialProgress > 4) DailyPrize();
    // Comes last, so handlers find the queue and the camera location already set, and an activity
    // they queue replaces the follow-up stored above. The scene itself may still be loading.
    activity.onStartEvent.Invoke();
}

engine::Routine GameManager::LoadScene(std::string sceneName) {
    if (loadingScene && !loadingScene->isDone()) co_return; // one load at a time: this request is dropped
    loadingScene = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
    if (!loadingScene) co_return;
    loadingScene->priority = engine::ThreadPriority::Low;
    // Held by value: a later request replaces loadingScene only once this one is done.
    const std::shared_ptr<engine::AsyncOperation> operation = loadingScene;
    while (!operation->isDone())
        co_await engine::NextFrame();
}

void GameManager::OnLoadedExtraScene(engine::Scene scene, engine::LoadSceneMode mode) {
    Save& save = Live();
    if (save.tutorialProgress == 1) HideWorldItems();
    if (mode != engine::LoadSceneMode::Additive) return;

    if (SceneData* registry = SceneData::GetScene(scene)) registry->SetCurrentScene();
    // A subscene only becomes the current scene; the rest is for base scenes.
    if (IsSubscene(scene)) return;

    // Must be set before the routine below starts, since RollSleepTimes leaves at once without it
    // and would then not call the fade-in either.
    gameInit = true;
    CheckUseItems(useItems);
    SetActivityActive();
    if (isActiveAndEnabled()) {
        // The fade-in is passed as the closing step, so the screen stays covered until the sleep
        // times have been rolled.
        StartRoutine(RollSleepTimes([this] {
            if (Blackout* fade = Fade(*this)) fade->FadeInSimple();
        }));
    }
    CameraManager* camera = Camera(*this);
    if (camera) camera->FindNibu();
    if (UIController* ui = UIController::instance) ui->PlaceBaseSceneUI();
}

void GameManager::HideWorldItems() {
    // Items hidden by an earlier call are shown first, because the search below asks for active
    // objects only. Otherwise they would drop out of the list and stay hidden.
    for (const engine::Ref<UIWorldItem>& item : worldItems)
        if (UIWorldItem* shown = item.Get()) shown->gameObject().SetActive(true);
    worldItems.clear();
    for (UIWorldItem* item : engine::GameObject::FindObjectsOfType<UIWorldItem>(false)) {
        worldItems.emplace_back(item);
        item->gameObject().SetActive(false);
    }
    engine::Log::Info("world items:" + std::to_string(worldItems.size()));
}

engine::Routine GameManager::RollSleepTimes(std::function<void()> onEnd) {
    engine::Log::Info("Rolling sleep time!");
    if (!gameInit) co_return;

    // The manager's own list is rolled first, then the scene's, then the activity's. Each is
    // awaited, so the next one sees its results.
    co_await CubicleSleepTime::RollList(sleepTimes);

    // Looked up at each step: the rolls may run events that change the activity. A number outside
    // the table (the checks report it) has no location and no object to roll.
    CameraManager* camera = Camera(*this);
    if (const Activity* activity = TableEntry(Live().currentActivity); activity && camera) {
        const CameraManager::LocationBorders& borders = camera->GetBorders(activity->location);
        if (SceneData* registry = SceneData::GetScene(borders.sceneName)) {
            const engine::RoutineHandle pass = registry->StartRoutine(registry->SetTime());
            co_await pass;
        }
    }

    if (engine::GameObject* live = CurrentActivityObject()) {
        std::vector<engine::Ref<CubicleSleepTime>> own;
        for (CubicleSleepTime* sleepTime : live->GetComponentsInChildren<CubicleSleepTime>(true))
            own.emplace_back(sleepTime);
        // Their marks stay: a show earlier in this pass may have sent one of them away.
        co_await CubicleSleepTime::RollList(std::move(own), false);
    }

    CubicleSleepTime::ReseedRandom();
    if (onEnd) onEnd();
}

void GameManager::SetActivityActive() {
    const int current = Live().currentActivity;
    for (int i = 0; i < activities.Length(); ++i) {
        engine::GameObject* live = activities[static_cast<std::size_t>(i)]._activities.Get();
        if (i == current) {
            if (!live)
                engine::Log::Info("NULL ACTIVITY: " + std::to_string(current));
            else if (!live->activeSelf())
                live->SetActive(true);
        } else if (live) {
            // Only the current activity's object may stay active; objects left from earlier
            // activities are kept but switched off.
            live->SetActive(false);
        }
    }
}

void GameManager::SetAllActivitiesActive(bool active) {
    // Touches only objects that already exist. Passing true can leave several activities active
    // until SetActivityActive runs again.
    for (Activity& activity : activities)
        if (engine::GameObject* live = activity._activities.Get()) live->SetActive(active);
}

bool GameManager::IsSubscene(engine::Scene scene) const {
    // A scene without registered data gives a null pointer, which the cast passes on, so it counts
    // as a base scene.
    return dynamic_cast<SubsceneData*>(GetSceneData(scene)) != nullptr;
}

SceneData* GameManager::GetSceneData(engine::Scene scene) const {
    return SceneData::GetScene(scene);
}

engine::GameObject* GameManager::CurrentActivityObject() const {
    const Activity* current = TableEntry(Live().currentActivity);
    // Null has two meanings here: the number is outside the table, or the activity has no object
    // yet.
    return current ? current->_activities.Get() : nullptr;
}

GameManager::Activity* GameManager::TableEntry(int number) {
    // Gives null for a bad number where GetCurrentActivity throws. The pointer leads into the
    // table itself, so it must not be kept across a change of the table's size.
    return number >= 0 && number < activities.Length() ? &activities[static_cast<std::size_t>(number)] : nullptr;
}

const GameManager::Activity* GameManager::TableEntry(int number) const {
    return number >= 0 && number < activities.Length() ? &activities[static_cast<std::size_t>(number)] : nullptr;
}

int GameManager::MinutesLeftInActivity(bool total) {
    const int left = GetCurrentActivity()._activitiesTime - WholeMinutesSince(Live().activityStartTime);
    // Without total only the part below a full hour is returned: 135 minutes left give 15. Past
    // the end the result is negative, so 70 minutes over give -10.
    return total ? left : left % 60;
}

// ---- debug skips ----

void GameManager::SkipActivity() {
    Save& save = Live();
    // Moving the start back by the whole duration makes ActivityOver true: an activity of 40
    // minutes begun 10 minutes ago counts as 50 minutes old. One with a negative duration still
    // does not end.
    save.activityStartTime = save.activityStartTime.AddMinutes(-GetCurrentActivity()._activitiesTime);
    if (save.shopSaveStates) {
        const engine::DateTime rolled = CurrentTime().AddHours(-2);
        for (auto& shop : *save.shopSaveStates)
            shop.SetLastRolled(rolled);
    }
    RunChecks();
}

void GameManager::NextHour() {
    // Saves before the clock moves, so the state on disk is the one from before the jump.
    SaveManager::SaveGame(false);
    // Only the first call copies the running clock; later calls build on the simulated time, or
    // the jumps would not add up.
    if (!simulatedTime) {
        _currentTime = CurrentTime();
        simulatedTime = true;
    }
    // Each call moves ten hours, so 08:00 becomes 18:00 and then 04:00 on the next day.
    _currentTime = _currentTime.AddHours(kDebugHours);
    engine::Log::Warning("Current Day And Time is " + _currentTime.ToString());
    RunChecks();
}
