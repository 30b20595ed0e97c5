/*
 * Boots the game, runs its frame loop, turns taps into actions and decides when to save. Awake
 * puts a loaded or fresh record in place and rebuilds what is derived from it; Start then runs the
 * activity checks, which need that record. Update afterwards ticks the crop, counts down the
 * delayed save and handles a tap before the camera, UI, music and animations. Persistent values
 * are reached through Live(). The delayed save is shared state: DelaySave arms it, Update fires
 * it, and a pause that has saved clears it.
 */
#include "core/GameManager.h"

#include "core/ActivityNumbers.h"
#include "core/GameManagerCharacters.h"
#include "core/GameManagerLive.h"
#include "core/NetworkTime.h"
#include "core/SaveManager.h"
#include "core/TamrinTools.h"
#include "economy/CarrotFarm.h"
#include "economy/CarrotStoreTimer.h"
#include "economy/FertiliserSystem.h"
#include "economy/UseItem.h"
#include "platform/Camera.h"
#include "platform/Clock.h"
#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/SceneManager.h"
#include "platform/Statics.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/UIEvents.h"
#include "services/publisher/NotificationManager.h"
#include "story/Dialogue.h"
#include "story/DialogueManager.h"
#include "story/LocalisationHelper.h"
#include "ui/Blackout.h"
#include "ui/CameraManager.h"
#include "ui/DailyIndicator.h"
#include "ui/DailyPopUp.h"
#include "ui/ShareManager.h"
#include "ui/UIController.h"
#include "ui/UIWorldItem.h"
#include "world/AddItemTrigger.h"
#include "world/AudioManager.h"
#include "world/CubicleSleepTime.h"
#include "world/InteractItem.h"
#include "world/SimpleAnim.h"

#include <string>

engine::InstanceSlot<GameManager> GameManager::instance{"GameManager"};
bool GameManager::noInteract = false;

NIBU_COMPONENT(GameManager);
[[maybe_unused]] static const int kGameManagerStatics =
    engine::Statics::Register([] { GameManager::noInteract = false; }, "GameManager");

using game_manager::Live;

namespace {

constexpr float kDelaySaveSeconds = 1.f;
constexpr float kTapMaxDelta = 2.f;  // pixels: a touch that moved this much is a drag
constexpr float kBubbleRaise = 0.4f; // world units above the tapped use-item object
constexpr float kBubbleOpenScale = 0.1f;
constexpr int kPremiumItem = 24;
constexpr int kForgotCarrotsNotification = 666;

} // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

engine::DateTime GameManager::CurrentTime() {
    return engine::Clock::Now();
}

std::string GameManager::SlugKey(std::string_view s) {
    return TamrinTools::SlugKeyKeepDots(s);
}

// ---- creation ----

void GameManager::Awake() {
    instance.Claim(this);
    // The screen stays black until the first location scene has loaded and rolled.
    if (Blackout* fade = blackout ? blackout.Get() : Blackout::instance) fade->SetInstant(Blackout::FadeStatus::Black);

    // Both branches leave a live record in place and pass through AfterLoad, so SetStartLanguage,
    // which writes into that record, has to come after them.
    if (SaveManager::SaveExists()) {
        SaveManager::LoadGame();
        AfterLoad();
    } else {
        NewSave();
    }
    SetStartLanguage();
}

void GameManager::SetStartLanguage() {
    using Language = LocalisationHelper::Language;
    Save& save = Live();
    // A language picked at start is used once and its flag cleared; otherwise the "lang"
    // preference is read, with 0 when none is stored. The preference is not written here.
    if (LocalisationHelper::startLanguageCheck) {
        save.language = LocalisationHelper::language;
        LocalisationHelper::startLanguageCheck = false;
    } else {
        const auto stored = static_cast<Language>(engine::Prefs::GetInt("lang", 0));
        save.language = stored;
        LocalisationHelper::language = stored;
    }
    // This edition always plays in Simplified Chinese, whatever was stored or picked.
    save.language = Language::CNSimplified;
    // The record and the helper each hold a copy of the language, so both are set and stay equal.
    LocalisationHelper::language = Language::CNSimplified;
}

void GameManager::NewSave() {
    engine::Log::Info("NewSave");
    if (UIController::instance) UIController::instance->AddDebugText("Creating new save!");

    // The new record must be installed before the tutorial routine and AfterLoad, since AfterLoad
    // works on the live record.
    SaveManager::save = Save::NewGame(CurrentTime());

    if (UIController* ui = UIController::instance) {
        ui->menuLocked = true;
        ui->coinsLocked = true;
    }
    if (engine::GameObject* guide = Zaru.Get()) guide->SetActive(true);
    // The routine is hosted by this component, so it is started only while the component is active
    // and enabled; the rest of the new-game setup runs either way.
    if (isActiveAndEnabled()) StartRoutine(StartTutorial());

    AfterLoad();
    // Nothing reaches storage before tutorial step 5, so this save only counts once the tutorial ends.
    delaySaveTimer = kDelaySaveSeconds;
}

// Brings a record just loaded or created into a usable state: fixed values, repaired location,
// rebuilt dates, friendship cache and labels. Happiness is set to 100 each time, so a stored value
// does not survive a load.
void GameManager::AfterLoad() {
    Save& save = Live();
    save.happiness = 100;
    RepairLocation();

    if (save.diarySaves) {
        for (auto& entry : *save.diarySaves) {
            // The save keeps dates as OA numbers, which count days with the time as a fraction (a
            // .5 ending is noon), and the date-time is rebuilt from them. An unusable number costs
            // only that entry its rebuild; the loop goes on.
            if (auto when = engine::DateTime::TryFromOADateFloat(entry.dateAchievedOA))
                entry.dateAchieved = *when;
            else
                engine::Log::Warning("GameManager: diary entry " + std::to_string(entry.diaryNumber) +
                                     " has an OA date out of range; its date is kept");
        }
        if (!save.diarySaves->empty()) {
            // Runs after the loop because it needs the rebuilt date of the first entry. The cast
            // drops the fraction, so 2.9 days count as 2. With no entries daysPlayed keeps its
            // earlier value.
            const engine::TimeSpan since = CurrentTime() - save.diarySaves->front().dateAchieved;
            daysPlayed = static_cast<int>(since.TotalDays());
        }
    }
    // The shops' roll times read their OA mirrors directly (ShopSave::lastRolled), so they need no rebuild.
    if (!save.gachaCollected) save.gachaCollected.emplace();

    LoadCharacters();

    if (UIController* ui = UIController::instance) {
        const std::string carrots = std::to_string(save.carrots);
        if (engine::Text* label = ui->carrotsDisplay.Get()) label->text = carrots;
        if (engine::Text* label = ui->_currency2.Get()) label->text = carrots;
    }
}

// ---- before the first frame ----

void GameManager::Start() {
    // The handler captures this, so its id is kept for OnDestroy to remove it; otherwise a later
    // scene load would call into a destroyed object.
    sceneLoadedListener_ = engine::SceneManager::AddSceneLoaded(
        [this](engine::Scene scene, engine::LoadSceneMode mode) { OnLoadedExtraScene(scene, mode); }, this);

    Save& save = Live();
    // Owning the premium item sets the flag; losing the item later does not clear it.
    if (SaveManager::HasInventoryItem(kPremiumItem) && !save.premiumUser) save.premiumUser = true;
    if (NotificationManager* notifications = NotificationManager::instance) notifications->ClearShown();

    // The checks come first so an activity that ended while the app was closed is replaced before
    // anything is shown; the current activity is shown even when the checks already showed one.
    RunChecks();
    RunActivity();

    if (UIController::instance) UIController::instance->coinsOpened = true;
    if (CarrotFarm* crop = farm.Get()) crop->UpdateCarrot();
    engine::Device::SetTargetFrameRate(60);
    if (LocalisationHelper* helper = LocalisationHelper::instance) helper->SetUIStrings();
    if (save.noAds) {
        if (engine::GameObject* offer = noAdsUi.Get()) offer->SetActive(false);
    }
}

// ---- every frame ----

void GameManager::Update() {
    const float dt = engine::Time::deltaTime();

    // Subtracting 1 instead of resetting to 0 keeps the remainder: 1.02 leaves 0.02 towards the
    // next tick. After a long frame that brings the timer to 3.5, the next three frames each tick
    // once (2.5, 1.5, 0.5), so the missed seconds are made up one per frame.
    if (frameTimer < 1.f) {
        frameTimer += dt;
    } else {
        frameTimer -= 1.f;
        UpdateTime();
    }

    // Because DelaySave sets the timer back to one second, a burst of changes less than a second
    // apart ends in a single write after the last of them. Zero means nothing is pending, so the
    // timer is put back to exactly 0 after the save.
    if (delaySaveTimer > 0.f) {
        delaySaveTimer -= dt;
        if (delaySaveTimer <= 0.f) {
            engine::Log::Info("--------------调用保存----------------");
            SaveManager::SaveGame(false);
            delaySaveTimer = 0.f;
        }
    }

    DispatchTap();

    if (CameraManager* camera = cameraManager.Get()) camera->UpdateCam();
    if (UIController* ui = UIController::instance) ui->UIUpdate();
    if (AudioManager* music = audio.Get()) music->AudioUpdate();

    // Looked up afresh: the activity's object and its children change as activities come and go.
    if (engine::GameObject* activity = CurrentActivityObject()) {
        // Frame animations under the current activity are advanced from here, after the tap has
        // been handled. With no live activity object yet, the step is skipped.
        for (SimpleAnim* anim : activity->GetComponentsInChildren<SimpleAnim>())
            anim->RunAnim();
    }
}

// Turns a finished touch into at most one hit collider and hands it to RouteTap. Any failed
// condition drops the tap before the world is queried.
void GameManager::DispatchTap() {
    // The conditions in this order: a touch, no page in the way, touch 0 just ended without moving,
    // not over a widget, no animation holding the world.
    if (engine::Input::touchCount() < 1) return;
    if (UIController::instance && UIController::instance->UIActive()) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase != engine::TouchPhase::Ended) return;
    if (touch.deltaPosition.magnitude() >= kTapMaxDelta) return;
    if (engine::EventSystem::IsFingerOverUI(touch.fingerId)) return;
    if (noInteract) return;

    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Error("GameManager '" + gameObject().Path() + "': a tap needs a camera tagged MainCamera; none is active");
        return;
    }
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y}, tapLayers);

    // Runs before the hit is looked at, so a tap on empty ground also dismisses an open bubble.
    CloseBubbleIfOpen();
    if (hit) RouteTap(*hit);
    // A bubble the tap has just opened has not grown yet, so it stays open.
    CloseBubbleIfOpen();
}

// The object's tag picks the action and a component on the same object carries it out. The tests
// are separate ifs rather than an else chain, and a tag that matches none of them makes the tap do
// nothing here.
void GameManager::RouteTap(engine::Collider2D& hit) {
    engine::GameObject& object = hit.gameObject();
    Save& save = Live();

    if (object.CompareTag("carrot")) {
        if (CarrotFarm* crop = farm.Get()) crop->CollectCarrot();
    }
    // Conversations by tap wait for tutorial progress 5; until then the tutorial routines start
    // the talks themselves.
    if (object.CompareTag("interactableObject") && save.tutorialProgress > 4) {
        Dialogue* dialogue = object.GetComponent<Dialogue>();
        UIController* ui = UIController::instance;
        if (dialogue && ui) {
            if (DialogueManager* manager = ui->dialogueManager.Get())
                manager->InitiateConvo(dialogue);
            else
                engine::Log::Error("UIController '" + ui->gameObject().Path() + "': dialogueManager is not set; the tap on '" +
                                   object.Path() + "' starts no conversation");
        }
    }
    if (object.CompareTag("InteractItem")) {
        if (InteractItem* item = object.GetComponent<InteractItem>()) item->OnTap();
    }
    // The bubble opens only for an activity that is not already running and only while no bubble
    // is open. DispatchTap may just have sent "Close", but the test reads the scale, which still
    // counts as open until it shrinks. Tapping a second item therefore closes the first bubble,
    // and another tap is needed to open the new one.
    if (object.CompareTag("Item")) {
        UseItem* use = object.GetComponent<UseItem>();
        if (!use) {
            engine::Log::Error("GameManager: '" + object.Path() + "' is tagged Item but carries no UseItem");
        } else if (save.currentActivity != use->activityNum && !BubbleOpen()) {
            if (UIWorldItem* bubble = useItem.Get()) {
                // An object at height 1.0 gets its bubble at 1.4. The position is updated before
                // "Open" is triggered, so the bubble grows at the new object and not where it was
                // last shown.
                bubble->worldPos = hit.transform().position() + engine::Vector3{0.f, kBubbleRaise, 0.f};
                bubble->UpdatePosition();
                bubble->SetTrigger("Open");
            }
            // Remembered for StartUseItem, which the player reaches later and which has no
            // reference to the tapped object. It is set even when no bubble is assigned.
            itemactivitynum = use->activityNum;
            if (ActivityNumbers::IsFishing(itemactivitynum)) use->HideAnimation(itemactivitynum);
        }
    }
    // Either kind of fertiliser is enough to open the panel; with none in stock the tap is
    // ignored.
    if (object.CompareTag("fertiliser") && (save.fertiliser > 0 || save.superFertiliser >= 1)) {
        if (engine::GameObject* panel = fertilizerGo.Get()) panel->SetActive(true);
    }
    if (object.CompareTag("AddItemTrigger")) {
        if (AddItemTrigger* pickup = object.GetComponent<AddItemTrigger>()) pickup->PickUpItem();
    }
}

bool GameManager::BubbleOpen() const {
    const UIWorldItem* bubble = useItem.Get();
    return bubble && bubble->transform().localScale().magnitude() > kBubbleOpenScale;
}

void GameManager::CloseBubbleIfOpen() {
    // BubbleOpen is true only for an assigned bubble, so useItem needs no null test of its own.
    if (BubbleOpen()) useItem->SetTrigger("Close");
}

// ---- pause, resume, quit ----

void GameManager::OnApplicationPause(bool paused) {
    // Both pausing and resuming are ignored until the first location scene has loaded and tutorial
    // progress has passed 4, so neither the away time nor the checks are touched during the
    // tutorial.
    if (!gameInit || Live().tutorialProgress <= 4) return;
    if (!paused) {
        ReturnToGame();
        return;
    }
    if (farm && farm->Ready()) {
        if (NotificationManager* notifications = NotificationManager::instance) notifications->ForgotCarrots();
    }
    // The clock is read once so that the date-time and its OA mirror describe the same moment.
    const engine::DateTime now = CurrentTime();
    Live().AwayTime = now;
    Live().awayTimeOA = now.ToOADateFloat();
    // Must come before the save, or the carrots still flying would be missing from the record it
    // writes.
    PayCarrotsInFlight();
    SaveManager::SaveGame(false);
    // The record has just been written: a pending delayed save would only repeat it.
    delaySaveTimer = 0.f;
}

void GameManager::ReturnToGame() {
    // The player is back, so the forgotten-carrots reminder is cancelled and notifications already
    // shown are cleared.
    if (NotificationManager* notifications = NotificationManager::instance) {
        notifications->Cancel(kForgotCarrotsNotification);
        notifications->ClearShown();
    }
    // The flag works once: OpenURL sets it, the next return uses it up and keeps the pages open,
    // and the return after that closes them again.
    if (UIController::dontClosePopups) {
        UIController::dontClosePopups = false;
    } else if (UIController* ui = UIController::instance) {
        ui->TurnOffPages(true, true);
    }
    // The offline catch-up: one check makes at most one activity change however long the absence.
    RunChecks();
}

void GameManager::OnApplicationQuit() {
    PayCarrotsInFlight();
    SaveManager::SaveGame(false);
}

void GameManager::OnDestroy() {
    // The id is -1 when Start never ran, in which case there is no handler to remove. Resetting it
    // afterwards marks the handler as gone.
    if (sceneLoadedListener_ >= 0) engine::SceneManager::RemoveSceneLoaded(sceneLoadedListener_);
    sceneLoadedListener_ = -1;
    instance.Release(this);
}

// ---- scene-bound operations ----

void GameManager::DelaySave() {
    delaySaveTimer = kDelaySaveSeconds;
}

void GameManager::SaveGame() {
    SaveManager::SaveGame(false);
}

void GameManager::LeaveGame() {
    if (farm && farm->Ready()) {
        if (NotificationManager* notifications = NotificationManager::instance) notifications->ForgotCarrots();
    }
    // The mirror is left to the save, which writes awayTimeOA itself.
    Live().AwayTime = CurrentTime();
    SaveManager::SaveGame(false);
}

void GameManager::OpenURL(std::string url) {
    // Set before the URL is opened, because opening it can pause the game and the following
    // ReturnToGame reads the flag.
    UIController::dontClosePopups = true;
    engine::Device::OpenURL(url);
}

void GameManager::UpdateTime() {
    if (CarrotFarm* crop = farm.Get()) crop->UpdateTime();
}

void GameManager::GetAllSleepTime() {
    // Emptied first so that a repeated call does not list the same components twice.
    sleepTimes.clear();
    const engine::Scene own = gameObject().scene();
    for (CubicleSleepTime* sleep : engine::Object::FindObjectsOfType<CubicleSleepTime>(true)) {
        // The search covers every loaded scene, so sleep times belonging to additively loaded
        // locations are filtered out by comparing scenes.
        if (sleep->gameObject().scene() == own) sleepTimes.emplace_back(sleep);
    }
}

void GameManager::GetAllUseItems() {
    useItems.clear();
    // Unlike GetAllSleepTime, this skips inactive objects and has no scene filter, so items in
    // additive location scenes are gathered too. The list is a snapshot: it does not follow
    // objects activated or loaded later until it is gathered again.
    for (UseItem* item : engine::Object::FindObjectsOfType<UseItem>(false))
        useItems.emplace_back(item);
}
