#pragma once
// The settings page (UIController.settingsPage): music and effects volumes, the notifications and
// cloud switches, the language list, the version and battery read-outs, and the debug field the
// UI controller's AddDebugText writes into. Open shows the save's values without running the
// controls' change handlers (the toolkit's ...WithoutNotify setters); the player's changes write
// the save and arm the game manager's delayed save. The page listens to its own controls, so the
// scene binds no change handler of its own.

#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "story/StringT.h"
#include "ui/UIPage.h"

#include <string>

class OptionsUIPage : public UIPage {
  public:
    static constexpr const char* kResetScene = "ResetSave"; ///< the scene ResetSave loads

    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> sfxSlider;
    engine::Ref<engine::Toggle> notificationsEnabled;
    engine::Ref<engine::Toggle> cloudEnabled;
    engine::Ref<engine::Dropdown> languageDrop;  ///< one option per language number
    engine::Ref<engine::GameObject> cloudOption; ///< scene value; nothing reads it
    engine::Ref<engine::Text> lastCloudSaved;    ///< emptied on Open
    engine::Ref<engine::InputField> debugField;  ///< AddDebugText appends here; hidden on Open
    engine::Ref<engine::Text> version;           ///< the application's version
    StringT savedMinutes;                        ///< scene value; nothing reads it
    StringT savedHours;                          ///< scene value; nothing reads it
    engine::Ref<engine::Image> batteryFill;      ///< filled to the battery level
    int bundleNum = 0;                           ///< scene value; nothing reads it

    template <class V> void Reflect(V& v) {
        UIPage::Reflect(v);
        v.Field("musicSlider", musicSlider);
        v.Field("sfxSlider", sfxSlider);
        v.Field("notificationsEnabled", notificationsEnabled);
        v.Field("cloudEnabled", cloudEnabled);
        v.Field("languageDrop", languageDrop);
        v.Field("cloudOption", cloudOption);
        v.Field("lastCloudSaved", lastCloudSaved);
        v.Field("debugField", debugField);
        v.Field("version", version);
        v.Field("savedMinutes", savedMinutes);
        v.Field("savedHours", savedHours);
        v.Field("batteryFill", batteryFill);
        v.Field("bundleNum", bundleNum);
    }
    template <class M> static void ReflectMethods(M& m) {
        UIPage::ReflectMethods(m);
        m.Method("AdjustMusicVolume", &OptionsUIPage::AdjustMusicVolume);
        m.Method("AdjustSFXVolume", &OptionsUIPage::AdjustSFXVolume);
        m.Method("ToggleNotifications", &OptionsUIPage::ToggleNotifications);
        m.Method("ToggleCloud", &OptionsUIPage::ToggleCloud);
        m.Method("ResetSave", &OptionsUIPage::ResetSave);
        m.Method("Login", &OptionsUIPage::Login);
    }

    /// The base Open, then every control shows the save's value (no change handler runs).
    void Open() override;
    /// volumn, the "MUSIC_LEVEL" preference the loading scene reads, and a delayed save.
    void AdjustMusicVolume(float value);
    /// sfx and a delayed save.
    void AdjustSFXVolume(float value);
    /// notification; every scheduled notification enabled or cancelled; a delayed save.
    void ToggleNotifications(bool value);
    /// cloudDisabled = !value and a delayed save.
    void ToggleCloud(bool value);
    /// Fades to black and loads the reset scene.
    void ResetSave();
    /// The account button: this build has no account to log into.
    void Login() {}
    /// Appends a line to the debug field.
    void AddDebugText(const std::string& text);

    void Awake() override;

  private:
    static void ArmDelayedSave();
};
