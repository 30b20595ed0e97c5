/*
 * Surrounds an animator that both drives this code and is driven by it. Start fills the texts,
 * picks fonts and the day or night look, and records step 1. After that the public operations
 * change flags and objects, while Update fades the subtitle and skip control and turns taps into
 * the animator's "Continue" parameter. SetAnalytics and LoadNextScene are linked by `async`: the
 * first creates the load with activation held back, the second releases it.
 */
#include "world/cinematic/Manager.h"

#include "platform/Camera.h"
#include "platform/Clock.h"
#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "services/publisher/Analytics.h"
#include "story/LocalisationHelper.h"

#include <algorithm>

NIBU_COMPONENT(Manager);

namespace {

constexpr const char* kTutorialId = "Tutorial";
constexpr engine::Color kNightColour{0.49f, 0.545f, 0.596f, 1.f};

// Does not save by itself; Start and SetAnalytics call Prefs::Save() afterwards.
void SetStep(int value) {
    engine::Prefs::SetInt("stepTutorial", value);
    engine::Log::Warning("stepTutorial " + std::to_string(engine::Prefs::GetInt("stepTutorial")));
}

bool Pressed(engine::Vector3& where) {
    // Touches come before the mouse, so a finger that went down this frame decides the position
    // even if a mouse press is reported too.
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.phase == engine::TouchPhase::Began) {
            where = {touch.position.x, touch.position.y, 0.f};
            return true;
        }
    }
    if (engine::Input::GetMouseButtonDown(0)) {
        where = engine::Input::mousePosition();
        return true;
    }
    return false;
}

// The story's "Continue" is the taps' bool and the continue button's trigger; one animator holds one
// parameter of a name, so this sets it by the kind the scene gave it (a trigger set or cleared).
void SetContinue(engine::Animator* story, bool value) {
    if (!story) return;
    const auto it = std::find_if(story->parameters.begin(), story->parameters.end(),
                                 [](const engine::Animator::Parameter& p) { return p.name == "Continue"; });
    if (it != story->parameters.end() && it->type == engine::Animator::ParameterType::Trigger) {
        if (value)
            story->SetTrigger("Continue");
        else
            story->ResetTrigger("Continue");
        return;
    }
    // Also reached when the animator lists no "Continue" parameter.
    story->SetBool("Continue", value);
}

// Unlike Pressed, this stays true for as long as a finger or the button is down, anywhere on the
// screen.
bool Held() {
    return engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0);
}

} // namespace

bool Manager::LargeDevice() {
    return engine::Device::SystemMemorySizeMB() > kPreloadMemoryMB;
}

void Manager::Start() {
    if (engine::Text* l = letterS.Get()) l->text = letterStart.Get();
    if (engine::Text* l = letterB.Get()) l->text = letterBody.Get();
    if (engine::Text* l = letterE.Get()) l->text = letterEnd.Get();
    if (engine::Text* l = letterSig.Get()) l->text = letterSignature.Get();
    if (engine::Text* l = subtitle.Get()) l->text = resignL.Get();

    using Language = LocalisationHelper::Language;
    // Stays null for a language without a case, which leaves the letter texts the fonts they
    // already have.
    const std::string* font = nullptr;
    switch (LocalisationHelper::language) {
    case Language::RU:
        font = &rusFont;
        break;
    case Language::CNSimplified:
        font = &chiSFont;
        break;
    case Language::CNTaiwan:
        font = &chiTFont;
        break;
    case Language::KOR:
        font = &korFont;
        break;
    case Language::JPN:
        font = &japFont;
        // Japanese shows no subtitle: its object is switched off, though Update goes on fading the
        // text's alpha.
        if (engine::Text* l = subtitle.Get()) l->gameObject().SetActive(false);
        break;
    default:
        break;
    }
    if (font)
        for (engine::Text* l : {letterS.Get(), letterB.Get(), letterE.Get(), letterSig.Get()})
            if (l) l->font = *font;

    const int hour = engine::Clock::Now().Hour();
    // Day runs from 7:00 to 18:59: at 18:59 the hour is 18, which is not above 18, while 6:59 and
    // 19:00 both give night.
    if (hour < 7 || hour > 18)
        Night();
    else
        Day();

    engine::Log::Info("OpeningCinematic: system memory " + std::to_string(engine::Device::SystemMemorySizeMB()) +
                      " MB, graphics memory " + std::to_string(engine::Device::GraphicsMemorySizeMB()) + " MB");

    analytics::Send("tutorial_start", {{"id", std::string(kTutorialId)}});
    engine::Log::Warning("TUTORIAL START");
    SetStep(1);
    engine::Prefs::Save();
}

void Manager::SetAnalytics(int _event) {
    // Events 4 and 3 store a step one lower than their number, following the 1 that Start stored.
    // Event 2 stores no step and may start the preload. Whatever the number, the event is then
    // reported and the prefs are saved.
    if (_event == 4) {
        SetStep(3);
    } else if (_event == 3) {
        SetStep(2);
    } else if (_event == 2 && LargeDevice()) {
        async = engine::SceneManager::LoadSceneAsync(kMainScene, engine::LoadSceneMode::Single);
        async->priority = engine::ThreadPriority::Low;
        // Keeps the loaded scene from replacing the cinematic while it still plays; LoadNextScene
        // sets this to true.
        async->allowSceneActivation = false;
    }
    analytics::TutorialStep(_event, kTutorialId);
    engine::Log::Warning("TUTORIAL_" + std::to_string(_event));
    engine::Prefs::Save();
}

void Manager::EnableContinue() {
    if (engine::GameObject* o = uiContinue.Get()) o->SetActive(true);
}

void Manager::Continue() {
    SetContinue(scene.Get(), true);
    // Hides the control after use, so it stays away until EnableContinue is called again.
    if (engine::GameObject* o = uiContinue.Get()) o->SetActive(false);
}

void Manager::Night() {
    night_ = true;
    if (engine::GameObject* o = nightObject.Get()) o->SetActive(true);
    if (engine::GameObject* o = dayObject.Get()) o->SetActive(false);
    // The tint goes into the shared material, not into one renderer, so it lasts until Day()
    // writes white.
    engine::Material::Shared(nightMat.path).color = kNightColour;
    // The night sprite is index 1, so with fewer than two sprites the sky keeps what it shows.
    if (skySprites.size() > 1)
        for (const engine::Ref<engine::SpriteRenderer>& r : sky)
            if (engine::SpriteRenderer* renderer = r.Get()) renderer->sprite = skySprites[1];
}

void Manager::Day() {
    night_ = false;
    if (engine::GameObject* o = nightObject.Get()) o->SetActive(false);
    if (engine::GameObject* o = dayObject.Get()) o->SetActive(true);
    engine::Material::Shared(nightMat.path).color = engine::Color::white();
    if (!skySprites.empty())
        for (const engine::Ref<engine::SpriteRenderer>& r : sky)
            if (engine::SpriteRenderer* renderer = r.Get()) renderer->sprite = skySprites[0];
}

void Manager::StartCinematicMetric() {
    const engine::DateTime now = engine::Clock::Now();
    // The time part is on a 12-hour clock, such as 3:05:09 PM. Nothing is saved here; the value
    // waits for a later Prefs::Save().
    engine::Prefs::SetString("_CinematicTime", now.Format(engine::Device::ShortDatePattern() + " h:mm:ss tt"));
}

void Manager::LoadNextScene() {
    // `async` is set only if SetAnalytics(2) ran on a large device; otherwise control falls
    // through to the loading scene.
    if (LargeDevice() && async) {
        async->allowSceneActivation = true;
        return;
    }
    engine::Prefs::SetInt("cinematicDone", 1);
    engine::Prefs::Save();
    engine::SceneManager::LoadScene(kLoadingScene, engine::LoadSceneMode::Single);
}

void Manager::Update() {
    const float dt = engine::Time::deltaTime();
    // Each frame covers a share of the remaining gap: with dt 0.02 the share is 0.1, so a subtitle
    // fading in goes 0, 0.1, 0.19 and slows as it nears 1.
    if (engine::Text* l = subtitle.Get()) l->color.a = engine::Mathf::Lerp(l->color.a, showSubs ? 1.f : 0.f, 5.f * dt);
    Taps();
    SkipControl(dt);
}

void Manager::Taps() {
    engine::Vector3 screen;
    if (!Pressed(screen)) return;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // Taps arrive in screen coordinates, but colliders are looked up in world space.
    const engine::Vector3 world = camera->ScreenToWorldPoint(screen);
    const engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y});
    if (!hit) return;
    engine::Animator* story = scene.Get();
    // The two tags act in opposite ways: the letter sets "Continue", the other collider clears it.
    if (hit->gameObject().CompareTag("Letter")) {
        engine::Log::Info("Continue - Letter");
        SetContinue(story, true);
    } else if (hit->gameObject().CompareTag("Continue")) {
        engine::Log::Info("Continue - Green");
        SetContinue(story, false);
    }
}

void Manager::SkipControl(float dt) {
    engine::CanvasGroup* group = skipGroup.Get();
    if (skipLocked) {
        // The lock beats a held finger. Zeroing the timer also means that, once unlocked, the
        // control stays hidden until the next press.
        skipTimer = 0.f;
        if (group) {
            group->interactable = false;
            group->blocksRaycasts = false;
            group->alpha = engine::Mathf::Lerp(group->alpha, 0.f, 2.f * dt);
        }
        return;
    }
    if (group) {
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    float target = 0.f;
    if (Held()) {
        // Refilled on each held frame, so the countdown starts at the release: with dt 0.02 it
        // stands at 1.98 and keeps the target at 1 for about two seconds more.
        skipTimer = kSkipShown - dt;
        target = 1.f;
    } else if (skipTimer > 0.f) {
        skipTimer = std::max(0.f, skipTimer - dt);
        target = 1.f;
    }
    if (group) group->alpha = engine::Mathf::Lerp(group->alpha, target, 5.f * dt);
}
