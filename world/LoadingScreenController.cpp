/*
 * Awake settles the language, Start reads the stored save into preSave and picks the art, and
 * Update then drives the rest from a timer. Once the wait is over, a new player's intro page is
 * switched on; otherwise a tip is shown and the load starts at once. LoadingFrame then follows the
 * held load and waits for a press, which sets blackout, and FadeFrame darkens the screen before it
 * allows activation. The async handle, the load and blackout flags and cinematicDone carry the
 * state from one step to the next.
 */
#include "world/LoadingScreenController.h"

#include "core/GameManagerSave.h"
#include "core/IEnumerableExtension.h"
#include "core/SaveManager.h"
#include "platform/Clock.h"
#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Statics.h"
#include "platform/Time.h"
#include "story/LocalisationHelper.h"
#include "story/LocalisedText.h"
#include "world/IntroPage.h"

NIBU_COMPONENT(LoadingScreenController);

// Static, so it outlives this controller: when the loading scene is entered again in the same
// process, the logo is skipped and the main scene is loaded even if there is still no save.
bool LoadingScreenController::cinematicDone = false;

// The record is a function-local static, built on first use, so it does not depend on the order in
// which source files initialise their statics.
std::optional<GameManager::Save>& LoadingScreenController::preSave() {
    static std::optional<GameManager::Save> record;
    return record;
}

// The constant exists so that the registration runs during static initialisation; nothing reads
// its value. The callback puts both process-wide values back to their starting state.
[[maybe_unused]] static const int kLoadingStatics = engine::Statics::Register(
    [] {
        LoadingScreenController::cinematicDone = false;
        LoadingScreenController::preSave().reset();
    },
    "LoadingScreenController");

namespace {

// Rates are per second and become a Lerp fraction when multiplied by the frame time: at 60 frames
// a second, 15 closes a quarter of the remaining gap each frame.
constexpr float kTintRate = 15.f;
constexpr float kFadeRate = 3.f;
constexpr const char* kArtFolder = "LoadingScreens/";

// True only on the frame in which a click or a touch begins, so a finger already resting on the
// screen does not count.
bool Pressed() {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) return true;
    return false;
}

// Null means the current language has no font switch, and the label then keeps the font it has.
const std::string* AltFont() {
    const LocalisationHelper::FontSwitch* fonts = LocalisationHelper::CurrentFontSwitch();
    return fonts ? &fonts->altFont : nullptr;
}

void ShowText(engine::Text* label, const StringT& text) {
    if (!label) return;
    label->text = text.Get();
    if (const std::string* font = AltFont()) label->font = *font;
}

} // namespace

// The preference outranks the binary file: if the key exists, its content alone decides, so the
// new-save marker means a new player even beside a binary save.
bool LoadingScreenController::NoSaveOrNewSave() {
    if (engine::Prefs::HasKey(SaveManager::kPrefKey))
        return engine::Prefs::GetString(SaveManager::kPrefKey) == SaveManager::kNewSaveMarker;
    return !SaveManager::BinarySaveExists();
}

void LoadingScreenController::Awake() {
    // Step 6 runs here, ahead of every label's Start, so the scene's texts and this controller agree
    // on one language (see the banner).
    using Language = LocalisationHelper::Language;
    // The first run stores its choice, so later runs take the other branch and keep that language
    // even if the device's setting changes.
    if (!engine::Prefs::HasKey("lang")) {
        const Language picked = LocalisationHelper::FromSystemLanguage(engine::Device::SystemLanguage());
        LocalisationHelper::language = picked;
        engine::Prefs::SetInt("lang", static_cast<int>(picked));
        engine::Prefs::Save();
    } else {
        LocalisationHelper::language = static_cast<Language>(engine::Prefs::GetInt("lang"));
    }
    LocalisedText::loadedLang = true;
}

void LoadingScreenController::Start() {
    if (cinematicDone) {
        if (engine::GameObject* l = logo.Get()) l->SetActive(false);
        // Already past kWait (0.5), so on a return to this scene the first Update goes straight to
        // the load.
        timer = 2.f;
    }
    if (engine::AudioSource* source = music.Get()) source->SetVolume(engine::Prefs::GetFloat("MUSIC_LEVEL", 1.f));

    // A "save" that is not a JSON save record is no preSave: the art and the language go on.
    preSave().reset();
    if (engine::Prefs::HasKey(SaveManager::kPrefKey)) {
        const std::string stored = SaveManager::GetJsonSave();
        // The marker is not a JSON record, so it is sorted out before parsing and a new game logs
        // no warning.
        if (stored != SaveManager::kNewSaveMarker) {
            // Parsed into a local first, so a failed parse leaves preSave empty, not half filled.
            GameManager::Save record;
            std::string error;
            if (engine::json::FromJsonText(stored, record, &error))
                preSave() = std::move(record);
            else
                engine::Log::Warning("LoadingScreenController: the preference \"save\" is not a save record (" + error +
                                     "); the loading art takes no saved location");
        }
    }
    // Must follow the parsing above, because Viable compares an entry's locations with preSave.
    ChooseArt();
}

// ---- art ----

bool LoadingScreenController::Viable(const LoadingScreen& entry) {
    // The draw comes first and is spent whatever the later tests say.
    if (entry.rarity < 100 && engine::Random::Range(0, 100) >= entry.rarity) return false;
    const engine::DateTime now = engine::Clock::Now();
    // An empty list sets no condition. A filled one needs at least one match, and the date, hour
    // and location tests must all pass.
    if (!entry.dateRanges.empty()) {
        bool any = false;
        for (const GameManager::DateRange& range : entry.dateRanges)
            any = any || range.Check(now);
        if (!any) return false;
    }
    if (!entry.timings.empty()) {
        bool any = false;
        for (const CubicleSleepTime::Timing& window : entry.timings)
            any = any || window.CheckHour(now.Hour());
        if (!any) return false;
    }
    if (!entry.locations.empty()) {
        const std::optional<GameManager::Save>& saved = preSave();
        // Without a parsed save, an entry tied to locations cannot be chosen; entries without
        // locations are unaffected.
        if (!saved) return false;
        bool listed = false;
        for (GameManager::Location location : entry.locations)
            listed = listed || location == saved->location;
        if (!listed) return false;
    }
    return true;
}

void LoadingScreenController::ChooseArt() {
    if (loadingScreens.empty()) {
        engine::Log::Error("LoadingScreenController '" + gameObject().Path() + "': loadingScreens is empty; no loading art");
        return;
    }
    // Shuffles the member list itself, so the order that ChooseLoadingScreen steps through changes
    // too.
    IEnumerableExtension::Shuffle(loadingScreens);
    for (const LoadingScreen& entry : loadingScreens) {
        if (Viable(entry)) {
            ApplyArt(entry);
            // Leaves the loop at once, since the event fired by ApplyArt may have reordered the
            // list being walked.
            return;
        }
    }
    // No entry qualified, so the one that the shuffle put first is applied despite its conditions
    // and the screen still gets a picture.
    ApplyArt(loadingScreens.front());
}

void LoadingScreenController::ApplyArt(const LoadingScreen& entry) {
    const std::string path = kArtFolder + entry.texName;
    // A missing picture is only logged; the path is still assigned, and the palette and the event
    // still follow.
    if (!engine::Resources::FindFile(path))
        engine::Log::Error("LoadingScreenController '" + gameObject().Path() + "': no loading picture '" + path +
                           "' in the resources");
    if (engine::Image* image = background.Get()) image->sprite = path;
    chosenArt_ = entry.texName;
    // An entry's own palettes replace the generic ones entirely. The upper bound of the draw is
    // excluded, so three palettes give index 0, 1 or 2.
    if (!entry.exclusivePalettes.empty()) {
        ApplyPalette(entry.exclusivePalettes[engine::Random::Range(0, static_cast<int>(entry.exclusivePalettes.size()))]);
    } else if (!genericPalettes.empty()) {
        ApplyPalette(genericPalettes[engine::Random::Range(0, static_cast<int>(genericPalettes.size()))]);
    } else {
        engine::Log::Error("LoadingScreenController '" + gameObject().Path() + "': genericPalettes is empty");
    }
    // A copy: the event may reshuffle the list it lives in.
    engine::Event selected = entry.onSelected;
    // Comes last because entry is a reference into the list, and after a reshuffle it could stand
    // for another picture.
    selected.Invoke();
}

// The accent has a second use: LoadingFrame reads the first logo sprite's colour back as the tint
// for the loading text and icon.
void LoadingScreenController::ApplyPalette(const ScreenPalette& palette) {
    if (engine::Image* i = background.Get()) i->color = palette.texColor;
    if (engine::Image* i = fillSlideBg.Get()) i->color = palette.texColor;
    if (engine::Image* i = backdrop.Get()) i->color = palette.backgroundColor;
    if (engine::Image* i = fillSlide.Get()) i->color = palette.backgroundColor;
    if (engine::Image* i = imgLogoChina.Get()) i->sprite = palette.logoSprite;
    for (const engine::Ref<engine::Image>& ref : logoSprites)
        if (engine::Image* i = ref.Get()) i->color = palette.accent;
}

void LoadingScreenController::ChooseLoadingScreen() {
    if (loadingScreens.empty()) return;
    // The index is a reflected field and may not fit the current list, so it is checked before
    // use. With three entries, index 2 is shown and the next value is 0, since 2 + 1 reaches the
    // size. Viable is not asked here.
    if (loadingScreenChoice >= static_cast<int>(loadingScreens.size()) || loadingScreenChoice < 0) loadingScreenChoice = 0;
    ApplyArt(loadingScreens[loadingScreenChoice]);
    loadingScreenChoice = loadingScreenChoice + 1 >= static_cast<int>(loadingScreens.size()) ? 0 : loadingScreenChoice + 1;
}

void LoadingScreenController::ChoosePalette() {
    if (genericPalettes.empty()) return;
    // Wraps as in ChooseLoadingScreen, but changes only colours and the logo; the picture stays.
    if (paletteChoice >= static_cast<int>(genericPalettes.size()) || paletteChoice < 0) paletteChoice = 0;
    ApplyPalette(genericPalettes[paletteChoice]);
    paletteChoice = paletteChoice + 1 >= static_cast<int>(genericPalettes.size()) ? 0 : paletteChoice + 1;
}

void LoadingScreenController::RandomTip() {
    if (_tips.empty()) {
        engine::Log::Error("LoadingScreenController '" + gameObject().Path() + "': _tips is empty; no tip shown");
        return;
    }
    const Tips& tip = _tips[engine::Random::Range(0, static_cast<int>(_tips.size()))];
    if (engine::Text* label = _tipsDescription.Get()) label->text = tip.tipText.Get();
    if (engine::Image* image = _tipsSprite.Get()) {
        if (tip._tipsImage.empty()) {
            image->SetEnabled(false);
        } else {
            // Switched on again because an earlier tip without a picture may have disabled the
            // image.
            image->SetEnabled(true);
            image->sprite = tip._tipsImage;
        }
    }
    // Triggered after the text and picture are set, so the animation reveals the new tip.
    if (engine::Animator* animator = _tipsAnim.Get()) animator->SetTrigger("Reveal");
}

// ---- the load ----

void LoadingScreenController::LoadGame() {
    if (engine::GameObject* l = logoChina.Get()) l->SetActive(false);
    // Update and LoadGame share this cached answer; whichever needs it first decides it for both.
    if (!newPlayer_) newPlayer_ = NoSaveOrNewSave();
    if (*newPlayer_ && !cinematicDone) {
        async = engine::SceneManager::LoadSceneAsync(kCinematicScene, engine::LoadSceneMode::Single);
        async->priority = engine::ThreadPriority::Low;
        // Set when the cinematic's load starts, not when it has played; from here on LoadGame
        // takes the main scene.
        cinematicDone = true;
    } else {
        async = engine::SceneManager::LoadSceneAsync(SceneName, engine::LoadSceneMode::Single);
        async->priority = engine::ThreadPriority::BelowNormal;
    }
    // Holds the loaded scene back until FadeFrame releases it; otherwise it would replace this one
    // before the press and the fade.
    async->allowSceneActivation = false;
}

// Also false once activation has been allowed, so a later press cannot start the fade again.
bool LoadingScreenController::LoadReady() const {
    return async && async->progress() >= kReadyAt - 1e-4f && !async->allowSceneActivation;
}

float LoadingScreenController::shownProgress() const {
    const engine::Slider* slider = loadingSlider.Get();
    return slider ? slider->value() : 0.f;
}

void LoadingScreenController::Update() {
    const float dt = engine::Time::deltaTime();
    sinceStart_ += dt;
    // The offset follows the time since the first Update, whatever pauseTimer says: after 2
    // seconds the rectangle starts at -2, still 16 wide.
    fillBgRect = engine::Rect(-sinceStart_, 0.f, 16.f, 1.f);
    if (engine::Input::GetKeyDown(engine::Key::Space)) ChooseArt();
    // Pausing only delays the end of the wait; once timer has passed kWait it no longer holds
    // anything back.
    if (!pauseTimer) timer += dt;

    // While the load runs the slider follows it until the held 0.9.
    if (async && async->progress() < kReadyAt - 1e-4f)
        if (engine::Slider* slider = loadingSlider.Get()) slider->SetValue(async->progress());

    if (timer > kWait) {
        if (!load) {
            if (!newPlayer_) newPlayer_ = NoSaveOrNewSave();
            if (*newPlayer_ && !cinematicDone) {
                // Repeated each frame while this branch is taken; Active only sets a flag, so the
                // repeats change nothing.
                if (IntroPage* page = intro.Get()) page->Active();
            } else {
                if (engine::GameObject* l = logoChina.Get()) l->SetActive(false);
                RandomTip();
                LoadGame();
                // From the next frame on, LoadingFrame runs instead of this branch, so the tip and
                // the load are started here once.
                load = true;
            }
        } else {
            LoadingFrame(dt);
        }
    }
    // Runs after LoadingFrame, so the fade begins in the same frame as the press.
    if (blackout) FadeFrame(dt);
}

void LoadingScreenController::LoadingFrame(float dt) {
    const engine::Color logoColour =
        !logoSprites.empty() && logoSprites.front() ? logoSprites.front()->color : engine::Color::white();
    engine::Text* label = loadingText.Get();
    if (label) label->color = engine::Color::Lerp(label->color, logoColour, kTintRate * dt);
    const bool ready = LoadReady();
    if (!ready) {
        if (engine::CanvasGroup* bar = loadingBar.Get()) bar->alpha = engine::Mathf::Lerp(bar->alpha, 1.f, kTintRate * dt);
        if (engine::Image* icon = loadingIcon.Get()) icon->color = engine::Color::Lerp(icon->color, logoColour, kTintRate * dt);
        ShowText(label, loadingString);
        return;
    }
    if (engine::CanvasGroup* bar = loadingBar.Get()) bar->alpha = engine::Mathf::Lerp(bar->alpha, 0.f, kTintRate * dt);
    if (engine::Image* icon = loadingIcon.Get())
        icon->color = engine::Color::Lerp(icon->color, engine::Color(1.f, 1.f, 1.f, 0.f), kTintRate * dt);
    // A held load stops at 0.9, so the last tenth of the slider is filled here.
    if (engine::Slider* slider = loadingSlider.Get()) slider->SetValue(1.f);
    if (engine::Image* stripe = fillBg.Get())
        stripe->color = engine::Color::Lerp(stripe->color, engine::Color::clear(), kTintRate * dt);
    ShowText(label, continueString);
    // Read only when the load is ready; earlier presses are dropped, not remembered.
    if (Pressed()) blackout = true;
}

void LoadingScreenController::FadeFrame(float dt) {
    engine::Image* sprite = blackoutSprite.Get();
    if (sprite) sprite->color = engine::Color::Lerp(sprite->color, engine::Color::black(), kFadeRate * dt);
    if (engine::AudioSource* source = music.Get()) source->SetVolume(engine::Mathf::Lerp(source->volume, 0.f, kFadeRate * dt));
    // Lerp closes in on full black without quite arriving, hence the threshold. At 60 frames a
    // second each step covers 3/60 = 0.05 of the gap, so from alpha 0 it passes 0.95 after 59
    // frames, about one second.
    if (!sprite || sprite->color.a >= kFadeDoneAt) {
        if (!sprite)
            engine::Log::Error("LoadingScreenController '" + gameObject().Path() +
                               "': no blackoutSprite; the scene activates at once");
        blackout = false;
        if (async) async->allowSceneActivation = true;
    }
}
