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
#include <typeinfo>
#include <utility>

NIBU_COMPONENT(CubicleSleepTime);

// ---- seeds ----

namespace {

/// The date term of the seeds: every sleep time of a pass asks for the same day, and the calendar
/// parts are the dear part, so the last day's term is kept (a pure function of the day number).
std::uint32_t DateTerm(engine::DateTime time) {
    struct Memo {
        std::int64_t day = -1;
        std::uint32_t term = 0;
    };
    thread_local Memo memo;
    const std::int64_t day = time.Ticks() / engine::TimeSpan::TicksPerDay;
    if (day != memo.day) {
        // The year term alone passes 2^31: the seed is the low 32 bits of the sum, so the sum is
        // taken in unsigned arithmetic (defined wrap) and read back as signed.
        memo.term = static_cast<std::uint32_t>(time.Year()) * 100000000u + static_cast<std::uint32_t>(time.Month()) * 1000000u +
                    static_cast<std::uint32_t>(time.Day()) * 10000u;
        memo.day = day;
    }
    return memo.term;
}

} // namespace

int CubicleSleepTime::SeedFor(engine::DateTime time, RollInterval interval) {
    const std::uint32_t base = DateTerm(time);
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

engine::Behaviour* CubicleSleepTime::RunHost() {
    if (GameManager::instance && GameManager::instance->isActiveAndEnabled()) return GameManager::instance;
    if (gameObject().activeInHierarchy()) return this;
    return nullptr;
}

bool CubicleSleepTime::ApplyAtOnce(bool show) {
    // The base show and hide end within their first step, so starting them as routines on the host
    // would only cost a routine each. Subclasses may wait inside theirs, and a host that could not
    // start a routine (none, or one being destroyed) keeps the routine path with its error.
    if (typeid(*this) != typeid(CubicleSleepTime)) return false;
    const engine::Behaviour* host = RunHost();
    if (!host || host->IsPendingDestroy()) return false;
    if (show)
        ShowNow();
    else
        HideNow();
    return true;
}

engine::Routine CubicleSleepTime::Run(bool show) {
    engine::Behaviour* host = RunHost();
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

CubicleSleepTime::FlagVerdict CubicleSleepTime::CheckFlags() {
    if (SaveManager::save.tutorialProgress < 5) return FlagVerdict::Away;
    if (limitedTime && !GetActivity()) return FlagVerdict::Away;
    if (!reverseSleep) return FlagVerdict::Test;
    const SleepSave* flag = GetSleepSave();
    if (!flag) return FlagVerdict::Away;
    if (retryMinutes <= 0) return FlagVerdict::ShownThenTest;
    if (flag->SleepDuration(GameManager::CurrentTime()) >= retryMinutes) {
        SaveManager::RemoveSleep(name());
        return FlagVerdict::Away;
    }
    return FlagVerdict::Shown;
}

bool CubicleSleepTime::PassesTests(float chance) {
    // Modifiers can act on the world as they are evaluated: the first failure ends the walk.
    const ModifierSnapshot mods(modifiers);
    for (const engine::Ref<SleepTimeModifier>& mod : mods.list()) {
        SleepTimeModifier* m = mod.Get();
        if (m && !m->Check(this)) return false;
    }
    if (!timings.empty()) {
        const int hour = GameManager::CurrentTime().Hour(); // one reading for every window
        if (std::none_of(timings.begin(), timings.end(), [hour](const Timing& t) { return t.CheckHour(hour); })) return false;
    }
    if (chance > static_cast<float>(percentage)) return false;
    if (std::find(activity.begin(), activity.end(), SaveManager::save.currentActivity) != activity.end()) return false;
    for (int needed : item)
        if (!SaveManager::HasInventoryItem(needed)) return false;
    return true;
}

engine::Routine CubicleSleepTime::RollSleep() {
    // The chance draw comes first, whatever decides the roll, so the draws of the modifiers after
    // it stay in step with the seed.
    const float a = engine::Random::Range(0.f, 100.f);
    if (alreadyRolled) co_return;

    const FlagVerdict verdict = CheckFlags();
    if (verdict == FlagVerdict::Away || verdict == FlagVerdict::Shown) {
        const bool show = verdict == FlagVerdict::Shown;
        if (!ApplyAtOnce(show)) co_await Run(show);
        co_return;
    }
    // A reverse sleep whose flag never runs out is shown, then still subject to the tests, which
    // see it shown.
    if (verdict == FlagVerdict::ShownThenTest && !ApplyAtOnce(true)) co_await Run(true);
    const bool show = PassesTests(a);
    if (!ApplyAtOnce(show)) co_await Run(show);
}

void CubicleSleepTime::ShowNow() {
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
}

void CubicleSleepTime::HideNow() {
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
}

engine::Routine CubicleSleepTime::Active() {
    ShowNow();
    co_return;
}

engine::Routine CubicleSleepTime::Inactive() {
    HideNow();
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
    // No dust puff: the game manager carries no puff template. The stamp and the hiding are what
    // the game depends on.
    SaveActivity();
    gameObject().SetActive(false);
}

void CubicleSleepTime::Roll() {
    gameObject().SetActive(true);
    StartRoutine(RollSleep());
}
