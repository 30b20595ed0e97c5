#pragma once
// The loading scene's controller, on the object "LoadingScreenController" of "LoadingScene". It
// decides the display language on the very first run, picks the loading picture (by chance, date,
// hour and the saved location) with a palette, lets the intro page run for a new player, then loads
// the opening cinematic (new game) or the main scene with activation held, invites a tap at 90 %,
// fades to black and lets the loaded scene replace this one.
//
// Two components set the language in this scene: the controller's start (step 6) and the first
// LocalisedText to start. The controller decides it in Awake, before any Start runs, and marks the
// process's decision made, so the labels show their texts in that language and decide nothing.
//
// The picture and the stripe are plain images: `background` names the picture as its sprite path
// ("LoadingScreens/" + texName), and the stripe's texture rectangle is kept here in `fillBgRect`.
// The engine keeps no unreferenced assets to release, so the start's release step has nothing to do.

#include "core/GameManager.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "story/StringT.h"
#include "world/CubicleSleepTime.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AsyncOperation;
class GameObject;
} // namespace engine

class IntroPage;

class LoadingScreenController : public engine::Behaviour {
  public:
    static constexpr const char* kCinematicScene = "OpeningCinematic";
    static constexpr float kWait = 0.5f;        ///< seconds before the intro or the load starts
    static constexpr float kReadyAt = 0.9f;     ///< a held load reports this once it is ready
    static constexpr float kFadeDoneAt = 0.95f; ///< the blackout's alpha that lets the scene activate

    struct ScreenPalette {
        static constexpr engine::RecordInfo kRecord{"LoadingScreenController+ScreenPalette", engine::RecordKind::Struct};
        engine::Color backgroundColor = engine::Color::white();
        engine::Color texColor = engine::Color::white();
        engine::Color accent = engine::Color::white();
        std::string logoSprite; ///< sprite resource path

        template <class V> void Reflect(V& v) {
            v.Field("backgroundColor", backgroundColor);
            v.Field("texColor", texColor);
            v.Field("accent", accent);
            v.Field("logoSprite", logoSprite);
        }
    };

    /// One loading picture and the conditions under which it may be chosen.
    struct LoadingScreen {
        static constexpr engine::RecordInfo kRecord{"LoadingScreenController+LoadingScreen"};
        std::string texName; ///< picture under "LoadingScreens/"
        std::vector<ScreenPalette> exclusivePalettes;
        std::vector<GameManager::DateRange> dateRanges;
        std::vector<GameManager::Location> locations;
        std::vector<CubicleSleepTime::Timing> timings;
        int rarity = 100; ///< below 100: viable in that many draws out of 100
        engine::Event onSelected;

        template <class V> void Reflect(V& v) {
            v.Field("texName", texName);
            v.Field("exclusivePalettes", exclusivePalettes);
            v.Field("dateRanges", dateRanges);
            v.Field("locations", locations);
            v.Field("timings", timings);
            v.Field("rarity", rarity);
            v.Field("onSelected", onSelected);
        }
    };

    struct Tips {
        static constexpr engine::RecordInfo kRecord{"LoadingScreenController+Tips", engine::RecordKind::Struct};
        std::string _tipsImage; ///< sprite resource path; empty: the tip has no picture
        StringT tipText;

        template <class V> void Reflect(V& v) {
            v.Field("_tipsImage", _tipsImage);
            v.Field("tipText", tipText);
        }
    };

    /// The JSON copy of the save, parsed at the start; only the art's location test reads it.
    static std::optional<GameManager::Save>& preSave();
    /// The opening cinematic's load has been started in this process.
    static bool cinematicDone;

    std::string SceneName = "NibuTrails"; ///< the main scene, loaded for an existing game
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> backdrop;
    engine::Ref<engine::Image> fillSlide;
    engine::Ref<engine::Image> fillSlideBg;
    engine::Ref<engine::Image> fillBg;
    engine::Ref<engine::Slider> loadingSlider;
    engine::Ref<engine::CanvasGroup> loadingBar;
    engine::Ref<engine::Image> loadingIcon;
    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::GameObject> logo;
    std::vector<engine::Ref<engine::Image>> logoSprites;
    engine::Ref<engine::GameObject> logoChina;
    engine::Ref<engine::Image> imgLogoChina;
    engine::Ref<engine::Image> blackoutSprite;
    engine::Ref<engine::AudioSource> music;
    std::vector<Tips> _tips;
    engine::Ref<engine::Animator> _tipsAnim;
    engine::Ref<engine::Text> _tipsDescription;
    engine::Ref<engine::Image> _tipsSprite;
    std::vector<LoadingScreen> loadingScreens;
    std::vector<ScreenPalette> genericPalettes;
    StringT loadingString;
    StringT continueString;
    engine::Ref<IntroPage> intro;

    // run time
    std::shared_ptr<engine::AsyncOperation> async;
    float timer = 0.f;
    bool load = false;
    bool blackout = false;
    bool pauseTimer = false;
    int paletteChoice = 0;
    int loadingScreenChoice = 0;
    engine::Rect fillBgRect{0.f, 0.f, 16.f, 1.f}; ///< the stripe's texture rectangle

    template <class V> void Reflect(V& v) {
        v.Field("SceneName", SceneName);
        v.Field("background", background);
        v.Field("backdrop", backdrop);
        v.Field("fillSlide", fillSlide);
        v.Field("fillSlideBg", fillSlideBg);
        v.Field("fillBg", fillBg);
        v.Field("loadingSlider", loadingSlider);
        v.Field("loadingBar", loadingBar);
        v.Field("loadingIcon", loadingIcon);
        v.Field("loadingText", loadingText);
        v.Field("logo", logo);
        v.Field("logoSprites", logoSprites);
        v.Field("logoChina", logoChina);
        v.Field("imgLogoChina", imgLogoChina);
        v.Field("blackoutSprite", blackoutSprite);
        v.Field("music", music);
        v.Field("_tips", _tips);
        v.Field("_tipsAnim", _tipsAnim);
        v.Field("_tipsDescription", _tipsDescription);
        v.Field("_tipsSprite", _tipsSprite);
        v.Field("loadingScreens", loadingScreens);
        v.Field("genericPalettes", genericPalettes);
        v.Field("loadingString", loadingString);
        v.Field("continueString", continueString);
        v.Field("intro", intro);
        v.Field("timer", timer);
        v.Field("load", load);
        v.Field("blackout", blackout);
        v.Field("pauseTimer", pauseTimer);
        v.Field("paletteChoice", paletteChoice);
        v.Field("loadingScreenChoice", loadingScreenChoice);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("LoadGame", &LoadingScreenController::LoadGame);
        m.Method("RandomTip", &LoadingScreenController::RandomTip);
        m.Method("ChooseLoadingScreen", &LoadingScreenController::ChooseLoadingScreen);
        m.Method("ChoosePalette", &LoadingScreenController::ChoosePalette);
    }

    /// Starts the held scene load: the cinematic for a new game, else SceneName.
    void LoadGame();
    /// One tip drawn uniformly, its picture (or the tip image off), then "Reveal".
    void RandomTip();
    /// Editor preview: the next art entry, wrapping.
    void ChooseLoadingScreen();
    /// Editor preview: the next generic palette, wrapping.
    void ChoosePalette();

    /// Shuffles the art, applies the first viable entry (else the first after the shuffle).
    void ChooseArt();
    /// Whether an entry may be chosen now; the rarity draw is made first and always spent.
    static bool Viable(const LoadingScreen& entry);
    void ApplyArt(const LoadingScreen& entry);
    void ApplyPalette(const ScreenPalette& palette);

    /// The texName of the art applied last ("" before any).
    const std::string& chosenArt() const { return chosenArt_; }
    /// The load's progress shown (the slider's value), 0 before the load.
    float shownProgress() const;
    /// The held load has reached 0.9 (the engine's 0.9 is a float product: within 1e-4 counts).
    bool LoadReady() const;
    /// No save (file or preference) or the preference holds "newSave".
    static bool NoSaveOrNewSave();

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void LoadingFrame(float dt);
    void FadeFrame(float dt);

    std::string chosenArt_;
    float sinceStart_ = 0.f;
    std::optional<bool> newPlayer_; ///< decided when the wait ends; the save cannot appear meanwhile
};
