/*
 * Lets events on an animated object reach the animator, the diary, the game manager, the camera
 * and the UI. The methods are independent entry points called by name through the reflected method
 * list, and they keep no state between calls apart from the animator reference that Awake fills.
 * Indexes and names arrive from event data, so they are checked here and a bad one is logged with
 * the object's path. Blocking interaction works through a static flag on GameManager.
 */
#include "world/AnimationTrigger.h"

#include "core/GameManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "story/DiaryPage.h"
#include "ui/CameraManager.h"
#include "ui/Pages.h"
#include "ui/UIController.h"

NIBU_COMPONENT(AnimationTrigger);

namespace {

// Prefers the camera manager wired into the game manager and falls back to the static instance.
// The result can still be null, so callers test it and then do nothing.
CameraManager* Camera() {
    if (const GameManager* gm = GameManager::instance)
        if (CameraManager* camera = gm->cameraManager.Get()) return camera;
    return CameraManager::instance;
}

} // namespace

// With percentage 30 the draws 0 to 29 pass; 0 never passes and 100 always does.
bool AnimationTrigger::Transition::Check() const {
    return engine::Random::Range(0, 100) < percentage;
}

void AnimationTrigger::Awake() {
    // An animator set in the scene wins; the lookup only fills an unset reference.
    if (!anim) anim = GetComponent<engine::Animator>();
}

void AnimationTrigger::TransitionTrigger(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= transitions.size()) {
        engine::Log::Error("AnimationTrigger '" + gameObject().Path() + "': TransitionTrigger " + std::to_string(index) +
                           " is outside transitions (" + std::to_string(transitions.size()) + " entries)");
        return;
    }
    const Transition& transition = transitions[static_cast<std::size_t>(index)];
    // A failed draw ends quietly, so a missing animator is reported only when the draw passes.
    if (!transition.Check()) return;
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger(transition.transitionName);
    } else {
        engine::Log::Error("AnimationTrigger '" + gameObject().Path() + "': no animator for trigger '" +
                           transition.transitionName + "'");
    }
}

void AnimationTrigger::DiaryTrigger(int diaryToUnlock) {
    // Saved before the page is looked up, so the entry is unlocked even without a page, and the
    // page finds it already stored when it shows the new entry.
    DiaryPage::SaveDiary(diaryToUnlock);
    if (DiaryPage* page = DiaryPage::Page("AnimationTrigger.DiaryTrigger")) page->ShowNewDiaryEntry();
}

void AnimationTrigger::TriggerEvent(int eventIndex) {
    if (eventIndex < 0 || static_cast<std::size_t>(eventIndex) >= animEvents.size()) {
        engine::Log::Error("AnimationTrigger '" + gameObject().Path() + "': TriggerEvent " + std::to_string(eventIndex) +
                           " is outside animEvents (" + std::to_string(animEvents.size()) + " entries)");
        return;
    }
    const engine::Event event = animEvents[static_cast<std::size_t>(eventIndex)]; // the event may change the list
    event.Invoke();
}

void AnimationTrigger::SetActivity(int num) {
    if (GameManager* gm = GameManager::instance) {
        gm->SetActivity(num, true, true);
    } else {
        engine::Log::Error("AnimationTrigger '" + gameObject().Path() + "': SetActivity " + std::to_string(num) +
                           " without a game manager");
    }
}

// No earlier scale is remembered here, so an event that slows time needs a second one to bring it
// back.
void AnimationTrigger::SetTimeScale(float num) {
    engine::Time::SetTimeScale(num);
}

void AnimationTrigger::GameOver() {
    // The game-over page shows itself; it has no iris or restart of its own.
    GameOverUI* page = engine::Object::FindObjectOfType<GameOverUI>(true);
    if (!page) {
        engine::Log::Error("AnimationTrigger '" + gameObject().Path() + "': GameOver without a GameOverUI page");
        return;
    }
    page->Open();
}

void AnimationTrigger::Track(std::string name) {
    engine::GameObject* child = nullptr;
    // Only direct children are searched, and among equal names the first one wins.
    for (engine::GameObject* c : gameObject().children())
        if (c->name() == name) {
            child = c;
            break;
        }
    if (!child) {
        engine::Log::Error("AnimationTrigger '" + gameObject().Path() + "': Track needs a child named '" + name + "'");
        return;
    }
    if (CameraManager* camera = Camera()) camera->Track(&child->transform());
}

void AnimationTrigger::TrackThis() {
    if (CameraManager* camera = Camera()) camera->Track(&transform());
}

void AnimationTrigger::FreeCam() {
    if (CameraManager* camera = Camera()) camera->FreeCam();
}

// Each button is tested by itself, so a missing one does not keep the other from being switched.
void AnimationTrigger::SetMenuInput(bool on) {
    UIController* ui = UIController::instance;
    if (!ui) return;
    if (engine::Button* tab = ui->menuTab.Get()) tab->interactable = on;
    if (engine::Button* carrots = ui->coinsBtn.Get()) carrots->interactable = on;
}

void AnimationTrigger::NoInteract() {
    // The flag is static and not counted: it outlasts this object, and a single FreeInteract
    // undoes several NoInteract calls.
    GameManager::noInteract = true;
    if (UIController* ui = UIController::instance) ui->ToggleMenu(true);
    SetMenuInput(false);
}

void AnimationTrigger::FreeInteract() {
    GameManager::noInteract = false;
    SetMenuInput(true);
}
