/*
 * Keeps the shop button locked until `minutes` have passed since the saved start of the cooldown.
 * Enabling the object runs UpdateCarrot, which locks the button and reads the start. LateUpdate
 * then compares it with the clock on every frame, and either shows the countdown or unlocks the
 * button.
 */
#include "economy/CarrotStoreTimer.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"

#include <cmath>

NIBU_COMPONENT(CarrotStoreTimer);

void CarrotStoreTimer::Start() {
    if (engine::GameObject* group = timer.Get()) group->SetActive(!disableOnReady);
}

void CarrotStoreTimer::OnEnable() {
    UpdateCarrot();
}

void CarrotStoreTimer::UpdateCarrot() {
    if (engine::Button* button = GetComponent<engine::Button>()) button->interactable = false;
    GameManager::Save& save = SaveManager::save;
    const engine::DateTime now = GameManager::CurrentTime();
    carrotLastFarmed_ = save.FreeCarrotsShopTime;
    // A start in the future would stretch the wait beyond `minutes`, so it is moved to now, in
    // both saved forms.
    if (now < carrotLastFarmed_) {
        engine::Log::Warning("CarrotStoreTimer: the free-carrots cooldown starts after now; it restarts now");
        save.FreeCarrotsShopTime = now;
        save.freeCarrotsShopOA = now.ToOADate();
        carrotLastFarmed_ = now;
    }
}

bool CarrotStoreTimer::Ready() const {
    return (GameManager::CurrentTime() - carrotLastFarmed_).TotalMinutes() >= minutes;
}

// Assumes the cooldown is still running, which keeps r at 0 or more. With 240 minutes and 30m 20s
// elapsed, r is 209 and the text is "3h 29m". Days are rounded down, so an r of 2849 reads "1 d".
std::string CarrotStoreTimer::TimerText(int minutes, engine::TimeSpan elapsed) {
    const long long whole = static_cast<long long>(std::floor(elapsed.TotalMinutes()));
    const long long r = minutes - whole - 1;
    const int sec = ((elapsed.Seconds() % 60) + 60) % 60;
    if (r > 1440) return std::to_string(r / 1440) + " d";
    if (r > 60) return std::to_string(r / 60) + "h " + std::to_string(r % 60) + "m";
    if (r > 0) return std::to_string(r) + "m " + std::to_string(60 - sec) + "s";
    return std::to_string(60 - sec) + "s";
}

void CarrotStoreTimer::LateUpdate() {
    engine::Text* label = timerCarrotsText.Get();
    if (Ready()) {
        if (engine::Button* button = GetComponent<engine::Button>()) button->interactable = true;
        if (disableOnReady)
            if (engine::GameObject* group = timer.Get()) group->SetActive(false);
        if (label) label->text = kReadyText;
        return;
    }
    if (label) label->text = TimerText(minutes, GameManager::CurrentTime() - carrotLastFarmed_);
}
