/*
 * Connects the settings controls to SaveManager::save in both directions. Awake subscribes to each
 * control, so a player's change runs the matching handler, which updates the save in memory and
 * leaves the writing to the game manager's delayed save. Open goes the other way and refreshes the
 * controls from the save. Language is the exception: its listener goes straight to
 * LocalisationHelper. A control the scene leaves unset is skipped.
 */
#include "ui/OptionsUIPage.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "services/publisher/NotificationManager.h"
#include "story/LocalisationHelper.h"
#include "ui/UIController.h"

NIBU_COMPONENT(OptionsUIPage);

void OptionsUIPage::Awake() {
    // The controls report the player's changes here; the weak handle keeps a listener harmless
    // once the page is gone.
    const engine::Ref<OptionsUIPage> self(this);
    // The captured s is a Ref that shadows the raw pointer of the if, so the lambda tests both the
    // page and the slider before it reads a value. The listeners below follow the same pattern.
    if (engine::Slider* s = musicSlider.Get())
        s->onValueChanged.AddListener([self, s = engine::Ref<engine::Slider>(s)] {
            if (self && s) self->AdjustMusicVolume(s->value());
        });
    if (engine::Slider* s = sfxSlider.Get())
        s->onValueChanged.AddListener([self, s = engine::Ref<engine::Slider>(s)] {
            if (self && s) self->AdjustSFXVolume(s->value());
        });
    if (engine::Toggle* t = notificationsEnabled.Get())
        t->onValueChanged.AddListener([self, t = engine::Ref<engine::Toggle>(t)] {
            if (self && t) self->ToggleNotifications(t->isOn());
        });
    if (engine::Toggle* t = cloudEnabled.Get())
        t->onValueChanged.AddListener([self, t = engine::Ref<engine::Toggle>(t)] {
            if (self && t) self->ToggleCloud(t->isOn());
        });
    // No page is captured here, because the language belongs to LocalisationHelper; a change made
    // while that has no instance is dropped.
    if (engine::Dropdown* d = languageDrop.Get())
        d->onValueChanged.AddListener([d = engine::Ref<engine::Dropdown>(d)] {
            if (LocalisationHelper* helper = LocalisationHelper::instance; helper && d) helper->SetLanguage(d->value());
        });
}

void OptionsUIPage::Open() {
    UIPage::Open();
    const GameManager::Save& save = SaveManager::save;
    // A notifying setter would run the Awake listeners and arm a save merely because the page was
    // opened.
    if (engine::Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(save.volumn);
    if (engine::Slider* s = sfxSlider.Get()) s->SetValueWithoutNotify(save.sfx);
    if (engine::Toggle* t = notificationsEnabled.Get()) t->SetIsOnWithoutNotify(save.notification);
    // The save keeps the negative: cloudDisabled false shows the switch on, and ToggleCloud
    // inverts it again on the way back.
    if (engine::Toggle* t = cloudEnabled.Get()) t->SetIsOnWithoutNotify(!save.cloudDisabled);
    if (engine::Dropdown* d = languageDrop.Get()) {
        // The language's enum number is used as the option index, so the dropdown's options must
        // stay in the order of that enum.
        d->SetValueWithoutNotify(static_cast<int>(LocalisationHelper::language));
        d->RefreshShownValue();
    }
    if (engine::InputField* field = debugField.Get()) field->gameObject().SetActive(false);
    if (engine::Text* label = version.Get()) label->text = engine::Device::AppVersion();
    if (engine::Image* fill = batteryFill.Get()) fill->fillAmount = engine::Device::BatteryLevel();
    if (engine::Text* label = lastCloudSaved.Get()) label->text.clear();
}

// Without a game manager no save is armed, and the change stays in SaveManager::save only.
void OptionsUIPage::ArmDelayedSave() {
    if (GameManager* gm = GameManager::instance) gm->DelaySave();
}

void OptionsUIPage::AdjustMusicVolume(float value) {
    SaveManager::save.volumn = value;
    ArmDelayedSave();
    engine::Prefs::SetFloat("MUSIC_LEVEL", value);
}

void OptionsUIPage::AdjustSFXVolume(float value) {
    SaveManager::save.sfx = value;
    ArmDelayedSave();
}

void OptionsUIPage::ToggleNotifications(bool value) {
    SaveManager::save.notification = value;
    if (NotificationManager* notifications = NotificationManager::instance) {
        if (value)
            notifications->EnableAll();
        else
            notifications->CancelAll();
    }
    ArmDelayedSave();
}

void OptionsUIPage::ToggleCloud(bool value) {
    SaveManager::save.cloudDisabled = !value;
    ArmDelayedSave();
}

// Touches no save data itself; it only asks the UI controller for the reset scene.
void OptionsUIPage::ResetSave() {
    if (UIController* ui = UIController::instance)
        ui->LoadScene(kResetScene);
    else
        engine::Log::Error("OptionsUIPage '" + gameObject().Path() + "': no UI controller; ResetSave loads nothing");
}

void OptionsUIPage::AddDebugText(const std::string& text) {
    engine::InputField* field = debugField.Get();
    if (!field) return;
    field->SetTextWithoutNotify(field->text() + text + "\n");
}
