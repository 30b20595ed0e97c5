#pragma once
// The loading scene's intro page for a new player: it fades in with its title and body, turns its
// picture, and after a second starts the controller's load (the page stays up while the load runs).
// Scene data may first run the language picker, whose buttons call
// LocalisationHelper::SetStartLanguage; the picker stays until that pick is made. activeTimer
// counts the picker's time too (its 0.2 s of grace) and starts again at 0 once the pick is made,
// so the page's second, and the load, follow the pick.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "story/StringT.h"

class LoadingScreenController;

class IntroPage : public engine::Behaviour {
  public:
    static constexpr float kFadeRate = 5.f;
    static constexpr float kPickerGrace = 0.2f; ///< seconds the picker takes no input after it shows
    static constexpr float kLoadAfter = 1.f;    ///< seconds of the page before the load starts
    static constexpr float kGraphicAngle = 5.f; ///< degrees about the view axis

    engine::Ref<engine::CanvasGroup> languagePicker;
    engine::Ref<engine::Image> graphic;
    bool active = false;
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<LoadingScreenController> loadController;
    float activeTimer = 0.f;
    bool loaded = false;
    StringT titleText;
    StringT bodyText;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> body;
    bool runLanguageCheck = false;

    template <class V> void Reflect(V& v) {
        v.Field("languagePicker", languagePicker);
        v.Field("graphic", graphic);
        v.Field("active", active);
        v.Field("group", group);
        v.Field("loadController", loadController);
        v.Field("activeTimer", activeTimer);
        v.Field("loaded", loaded);
        v.Field("titleText", titleText);
        v.Field("bodyText", bodyText);
        v.Field("title", title);
        v.Field("body", body);
        v.Field("runLanguageCheck", runLanguageCheck);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Active", &IntroPage::Active);
        m.Method("RunLangPicker", &IntroPage::RunLangPicker);
    }

    void Active() { active = true; }
    void RunLangPicker() { runLanguageCheck = true; }

    void Update() override;
};
