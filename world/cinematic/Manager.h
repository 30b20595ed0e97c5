#pragma once
// The opening cinematic's controller, on the object "Manager" of "OpeningCinematic". The story's
// animator calls its operations from clip events: subtitles, the skip and continue controls, the
// tutorial analytics, the main scene's preload and the way out. It dresses the scene for day or
// night, sets the letter's texts and fonts for the language, routes taps on the "Letter" and
// "Continue" colliders to the story, and fades the skip control.
//
// Devices with more than 2000 MB preload the main scene (on tutorial step 2) and activate it at the
// end; smaller ones, and a large one whose preload never started, go back to "LoadingScene".

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"
#include "platform/Sprite.h"
#include "platform/UI.h"
#include "story/StringT.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AsyncOperation;
class GameObject;
} // namespace engine

class Manager : public engine::Behaviour {
  public:
    static constexpr int kPreloadMemoryMB = 2000; ///< strictly more preloads the main scene
    static constexpr const char* kMainScene = "NibuTrails";
    static constexpr const char* kLoadingScene = "LoadingScene";
    static constexpr float kSkipShown = 2.f; ///< seconds the skip control stays after a release

    std::shared_ptr<engine::AsyncOperation> async; ///< the main scene's preload
    engine::Ref<engine::GameObject> dayObject;
    engine::ResourcePath nightMat;
    engine::Ref<engine::Animator> scene;
    engine::Ref<engine::GameObject> nightObject;
    std::vector<engine::ResourcePath> skySprites; ///< 0 day, 1 night
    engine::Ref<engine::CanvasGroup> skipGroup;
    float skipTimer = 0.f;
    bool skipLocked = false;
    engine::Ref<engine::GameObject> uiContinue;
    std::vector<engine::Ref<engine::SpriteRenderer>> sky;
    StringT letterStart;
    StringT letterBody;
    StringT letterEnd;
    StringT letterSignature;
    std::string japFont;
    std::string korFont;
    std::string chiSFont;
    std::string chiTFont;
    std::string rusFont;
    engine::Ref<engine::Text> letterS;
    engine::Ref<engine::Text> letterB;
    engine::Ref<engine::Text> letterE;
    engine::Ref<engine::Text> letterSig;
    engine::Ref<engine::Text> subtitle;
    StringT resignL;
    bool showSubs = false;

    template <class V> void Reflect(V& v) {
        v.Field("dayObject", dayObject);
        v.Field("nightMat", nightMat);
        v.Field("scene", scene);
        v.Field("nightObject", nightObject);
        v.Field("skySprites", skySprites);
        v.Field("skipGroup", skipGroup);
        v.Field("skipTimer", skipTimer);
        v.Field("skipLocked", skipLocked);
        v.Field("uiContinue", uiContinue);
        v.Field("sky", sky);
        v.Field("letterStart", letterStart);
        v.Field("letterBody", letterBody);
        v.Field("letterEnd", letterEnd);
        v.Field("letterSignature", letterSignature);
        v.Field("japFont", japFont);
        v.Field("korFont", korFont);
        v.Field("chiSFont", chiSFont);
        v.Field("chiTFont", chiTFont);
        v.Field("rusFont", rusFont);
        v.Field("letterS", letterS);
        v.Field("letterB", letterB);
        v.Field("letterE", letterE);
        v.Field("letterSig", letterSig);
        v.Field("subtitle", subtitle);
        v.Field("resignL", resignL);
        v.Field("showSubs", showSubs);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("SetAnalytics", &Manager::SetAnalytics);
        m.Method("DisplaySubs", &Manager::DisplaySubs);
        m.Method("HideSubs", &Manager::HideSubs);
        m.Method("Skip", &Manager::Skip);
        m.Method("EnableSkip", &Manager::EnableSkip);
        m.Method("DisableSkip", &Manager::DisableSkip);
        m.Method("EnableContinue", &Manager::EnableContinue);
        m.Method("Continue", &Manager::Continue);
        m.Method("Night", &Manager::Night);
        m.Method("Day", &Manager::Day);
        m.Method("StartCinematicMetric", &Manager::StartCinematicMetric);
        m.Method("EndCinematicMetric", &Manager::EndCinematicMetric);
        m.Method("LoadNextScene", &Manager::LoadNextScene);
    }

    void SetAnalytics(int _event);
    void DisplaySubs() { showSubs = true; }
    void HideSubs() { showSubs = false; }
    void Skip() { showSubs = false; }
    void EnableSkip() { skipLocked = false; }
    void DisableSkip() { skipLocked = true; }
    void EnableContinue();
    void Continue();
    void Night();
    void Day();
    void StartCinematicMetric();
    void EndCinematicMetric() {}
    void LoadNextScene();

    /// More than 2000 MB of system memory.
    static bool LargeDevice();
    /// Day or night, as the last Day()/Night() dressed the scene.
    bool night() const { return night_; }

    void Start() override;
    void Update() override;

  private:
    void Taps();
    void SkipControl(float dt);

    bool night_ = false;
};
