// The tutorial routines of the game manager: the guide's greeting, the garden talk, the walk to
// town and the first shop visit, driven by Save.tutorialProgress (0, 1, 2, 3, then 5; never 4).
// The first harvest's step is part of CollectCarrot (core/GameManagerGrants.cpp).

#include "core/GameManager.h"
#include "core/GameManagerLive.h"
#include "economy/CarrotFarm.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Transform.h"
#include "services/publisher/Analytics.h"
#include "story/Dialogue.h"
#include "ui/CameraManager.h"
#include "ui/UIController.h"

#include <string>

using game_manager::Live;

namespace {

constexpr const char* kTutorialId = "Tutorial";

void SendStep(int step) {
    analytics::TutorialStep(step, kTutorialId);
    engine::Log::Warning("TUTORIAL_" + std::to_string(step));
}

CameraManager* WorldCamera(const GameManager& gm) {
    if (CameraManager* camera = gm.cameraManager.Get()) return camera;
    return CameraManager::instance;
}

void SetCamMode(const GameManager& gm, CameraManager::CamMode mode) {
    if (CameraManager* camera = WorldCamera(gm)) camera->camMode = mode;
}

void FocusOn(const GameManager& gm, const engine::GameObject& target) {
    if (CameraManager* camera = WorldCamera(gm)) camera->Focus(target.transform().position().x);
}

/// Marks the routine as the running one for as long as its frame lives, whatever ends it.
class RoutineMark {
  public:
    RoutineMark(GameManager& gm, int routine) : gm_(&gm), routine_(routine) { gm.tutorialRoutine = routine; }
    ~RoutineMark() {
        if (GameManager* gm = gm_.Get(); gm && gm->tutorialRoutine == routine_) gm->tutorialRoutine = 0;
    }
    RoutineMark(const RoutineMark&) = delete;
    RoutineMark& operator=(const RoutineMark&) = delete;

  private:
    engine::Ref<GameManager> gm_;
    int routine_;
};

/// The shopkeeper's tutorial conversation `index`, or a content error naming what is missing.
void ZuviTalk(const GameManager& gm, int routine, int index) {
    Dialogue* dialogue = gm.zuviTutorialDialogue.Get();
    if (!dialogue) {
        engine::Log::Error("GameManager '" + gm.gameObject().Path() + "': tutorial routine " + std::to_string(routine) +
                           " plays conversation " + std::to_string(index) +
                           " of zuviTutorialDialogue, which is not set; no conversation starts");
        return;
    }
    dialogue->InitiateConvo(index);
}

} // namespace

engine::Routine GameManager::StartTutorial() {
    const RoutineMark mark(*this, 1);
    engine::Log::Info("tutorial boys!");
    if (UIController* ui = UIController::instance) ui->DisableMenuButtons();
    if (CarrotFarm* crop = farm.Get()) crop->forceReady = true;
    SetCamMode(*this, CameraManager::CamMode::Locked);

    co_await engine::Wait(1.f);
    if (const engine::GameObject* guide = Zaru.Get()) FocusOn(*this, *guide);

    co_await engine::Wait(0.5f);
    // Looked up after the waits: the guide may have gone meanwhile.
    engine::GameObject* guide = Zaru.Get();
    Dialogue* dialogue = guide ? guide->GetComponent<Dialogue>() : nullptr;
    if (!dialogue) {
        engine::Log::Error(
            "GameManager '" + gameObject().Path() + "': tutorial routine 1 needs the guide 'Zaru' with a Dialogue; " +
            (guide ? "'" + guide->Path() + "' has none" : std::string("Zaru is not set")) + ", so no greeting starts");
        co_return;
    }
    dialogue->InitiateConvo();
}

engine::Routine GameManager::StartTutorial2() {
    const RoutineMark mark(*this, 2);
    // Taken now: the activity that started this routine, even if another is shown during the waits.
    const int activity = Live().currentActivity;
    const engine::GameObject* live = CurrentActivityObject();
    engine::Ref<Dialogue> dialogue = live ? live->GetComponentInChildren<Dialogue>(true) : nullptr;
    SetCamMode(*this, CameraManager::CamMode::Locked);
    if (!dialogue) {
        engine::Log::Error("GameManager '" + gameObject().Path() + "': tutorial routine 2 needs a Dialogue under activity " +
                           std::to_string(activity) + "'s object" +
                           (live ? " '" + live->Path() + "'" : std::string(" (none shown)")) + "; no conversation starts");
        co_return;
    }

    co_await engine::Wait(1.f);
    if (const Dialogue* d = dialogue.Get()) FocusOn(*this, d->gameObject());

    co_await engine::Wait(0.5f);
    if (Dialogue* d = dialogue.Get())
        d->InitiateConvo(0);
    else
        engine::Log::Error("GameManager '" + gameObject().Path() + "': tutorial routine 2's Dialogue of activity " +
                           std::to_string(activity) + " was destroyed during its wait; no conversation starts");
}

engine::Routine GameManager::StartTutorial3() {
    const RoutineMark mark(*this, 3);
    SetCamMode(*this, CameraManager::CamMode::Locked);
    // Set before the wait: a quit during it still finds the village part begun.
    Live().tutorialProgress = 1;

    co_await engine::Wait(1.f);
    SendStep(8);
    switch (_cycle) {
    case Cycle::Day:
        ZuviTalk(*this, 3, 0);
        break;
    case Cycle::Night:
        ZuviTalk(*this, 3, 1);
        break;
    case Cycle::AllDay:
        break; // no conversation fits a cycle that is neither
    }
}

engine::Routine GameManager::StartTutorial4() {
    const RoutineMark mark(*this, 4);
    co_await engine::Wait(1.f);
    SetCamMode(*this, CameraManager::CamMode::Locked);
    ZuviTalk(*this, 4, 2);
    Live().tutorialProgress = 2;
    DelaySave();
}

engine::Routine GameManager::StartTutorial5() {
    const RoutineMark mark(*this, 5);
    co_await engine::Wait(1.f);
    SendStep(10);
    SetCamMode(*this, CameraManager::CamMode::Free);
    ZuviTalk(*this, 5, 3);
    Live().tutorialProgress = 5;
    DelaySave();
}
