// The sleep schedule: the seed of a time bucket, the roll, the named-flag cool-downs, and the show
// and hide routines.

#include "world/CubicleSleepTime.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Guid.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "world/SleepTimeModifier.h"

#include <algorithm>
#include <utility>

NIBU_COMPONENT(CubicleSleepTime);

// ---- seeds ----

int CubicleSleepTime::SeedFor(engine::DateTime time, RollInterval interval) {
    // The year term alone passes 2^31: the seed is the low 32 bits of the sum, so the sum is taken
    // in unsigned arithmetic (defined wrap) and read back as signed.
    const std::uint32_t base = static_cast<std::uint32_t>(time.Year()) * 100000000u +
                               static_cast<std::uint32_t>(time.Month()) * 1000000u +
                               static_cast<std::uint32_t>(time.Day()) * 10000u;
    const std::uint32_t hour = static_cast<std::uint32_t>(time.Hour()) * 100u;
    const int minute = time.Minute();
    std::uint32_t seed = 0;
    switch (interval) {
    case RollInterval::DAY:
        seed = base;
        break;
    case RollInterval::HOUR:
        seed = base + hour;
        break;
    // The first half-hour bucket runs to minute 30 inclusive.
    case RollInterval::HALFHOUR:
        seed = base + hour + (minute <= 30 ? 0u : 30u);
        break;
    case RollInterval::QUARTERHOUR:
        seed = base + hour + static_cast<std::uint32_t>(minute / 15 * 15);
        break;
    case RollInterval::MINUTE:
        seed = base + hour + static_cast<std::uint32_t>(minute);
        break;
    default:
        return 0;
    }
    return static_cast<int>(seed);
}

int CubicleSleepTime::SeedAt(int seed, int index) {
    return static_cast<int>(static_cast<std::uint32_t>(seed) + static_cast<std::uint32_t>(index));
}

int CubicleSleepTime::Seed() const {
    return SeedFor(GameManager::CurrentTime(), rollInterval);
}

// ---- passes ----

void CubicleSleepTime::ResetRoll(std::span<const engine::Ref<CubicleSleepTime>> sleepTimes) {
    for (const engine::Ref<CubicleSleepTime>& sleepTime : sleepTimes)
        if (CubicleSleepTime* s = sleepTime.Get()) s->alreadyRolled = false;
}

engine::Routine CubicleSleepTime::RollList(std::vector<engine::Ref<CubicleSleepTime>> sleepTimes, bool resetMarks) {
    if (resetMarks) ResetRoll(sleepTimes);
    for (std::size_t i = 0; i < sleepTimes.size(); ++i) {
        CubicleSleepTime* sleepTime = sleepTimes[i].Get();
        if (!sleepTime) continue;
        // Nothing may draw between the seeding and the roll's first draw, which RollSleep makes
        // inside its first segment, started right here.
        engine::Random::InitState(SeedAt(sleepTime->Seed(), static_cast<int>(i)));
        co_await sleepTime->RollSleep();
    }
}

void CubicleSleepTime::ReseedRandom() {
    engine::Random::InitState(engine::Guid::NewGuid().GetHashCode());
}

// ---- the roll ----

engine::Routine CubicleSleepTime::Run(bool show) {
    engine::Behaviour* host = nullptr;
    if (GameManager::instance && GameManager::instance->isActiveAndEnabled())
        host = GameManager::instance;
    else if (gameObject().activeInHierarchy())
        host = this;
    // Plain statements: awaiting a routine made inside a conditional expression crashed with g++ 12
    // (the temporary's frame was released twice).
    engine::Routine routine;
    if (show)
        routine = Active();
    else
        routine = Inactive();
    if (host) {
        const engine::RoutineHandle handle = host->StartRoutine(std::move(routine));
        co_await handle;
    } else {
        co_await std::move(routine);
    }
}

engine::Routine CubicleSleepTime::RollSleep() {
    // The chance draw comes first, whatever decides the roll, so the draws of the modifiers after
    // it stay in step with the seed.
    const float a = engine::Random::Range(0.f, 100.f);
    if (alreadyRolled) co_return;

    if (SaveManager::save.tutorialProgress < 5) {
        co_await Run(false);
        co_return;
    }
    if (limitedTime && !GetActivity()) {
        co_await Run(false);
        co_return;
    }
    if (reverseSleep) {
        const SleepSave* flag = GetSleepSave();
        if (!flag) {
            co_await Run(false);
            co_return;
        }
        if (retryMinutes <= 0) {
            // Shown, then still subject to the tests below.
            co_await Run(true);
        } else if (flag->SleepDuration(GameManager::CurrentTime()) >= retryMinutes) {
            SaveManager::RemoveSleep(name());
            co_await Run(false);
            co_return;
        } else {
            co_await Run(true);
            co_return;
        }
    }
    // Modifiers can act on the world as they are evaluated: the first failure ends the walk.
    const std::vector<engine::Ref<SleepTimeModifier>> mods = modifiers;
    for (const engine::Ref<SleepTimeModifier>& mod : mods) {
        SleepTimeModifier* m = mod.Get();
        if (m && !m->Check(this)) {
            co_await Run(false);
            co_return;
        }
    }
    if (!timings.empty() && std::none_of(timings.begin(), timings.end(), [](const Timing& t) { return t.Check(); })) {
        co_await Run(false);
        co_return;
    }
    if (a > static_cast<float>(percentage)) {
        co_await Run(false);
        co_return;
    }
    const int current = SaveManager::save.currentActivity;
    if (std::find(activity.begin(), activity.end(), current) != activity.end()) {
        co_await Run(false);
        co_return;
    }
    for (int needed : item) {
        if (!SaveManager::HasInventoryItem(needed)) {
            co_await Run(false);
            co_return;
        }
    }
    co_await Run(true);
}

engine::Routine CubicleSleepTime::Active() {
    gameObject().SetActive(true);
    for (const engine::Ref<engine::GameObject>& entry : additionalActiveObjects) {
        if (engine::GameObject* go = entry.Get())
            go->SetActive(true);
        else
            engine::Log::Error(name());
    }
    for (const engine::Ref<engine::GameObject>& entry : additionalInactiveObjects) {
        engine::GameObject* go = entry.Get();
        if (!go) {
            engine::Log::Error(name());
            continue;
        }
        // What this object replaces must not come back through its own roll later in the pass.
        if (CubicleSleepTime* other = go->GetComponent<CubicleSleepTime>()) other->alreadyRolled = true;
        go->SetActive(false);
    }
    co_return;
}

engine::Routine CubicleSleepTime::Inactive() {
    for (const engine::Ref<engine::GameObject>& entry : additionalActiveObjects) {
        if (engine::GameObject* go = entry.Get())
            go->SetActive(false);
        else
            engine::Log::Error(name());
    }
    if (!forceInactiveOnly) {
        for (const engine::Ref<engine::GameObject>& entry : additionalInactiveObjects) {
            if (engine::GameObject* go = entry.Get())
                go->SetActive(true);
            else
                engine::Log::Error(name());
        }
    }
    gameObject().SetActive(false);
    co_return;
}

// ---- named flag ----

void CubicleSleepTime::SaveActivity() {
    SaveManager::SaveSleep(name());
}

CubicleSleepTime::SleepSave* CubicleSleepTime::GetSleepSave() const {
    return SaveManager::GetSleepSave(name());
}

bool CubicleSleepTime::GetActivity() {
    const SleepSave* flag = GetSleepSave();
    if (!flag) return true;
    if (retryMinutes < 0) return false;
    if (flag->SleepDuration(GameManager::CurrentTime()) < retryMinutes) return false;
    SaveManager::RemoveSleep(name());
    return true;
}

// ---- scene calls ----

void CubicleSleepTime::Poof() {
    // The dust puff needs the game manager's puff template, which it does not carry yet; the
    // stamp and the hiding are what the game depends on.
    SaveActivity();
    gameObject().SetActive(false);
}

void CubicleSleepTime::Roll() {
    gameObject().SetActive(true);
    StartRoutine(RollSleep());
}
