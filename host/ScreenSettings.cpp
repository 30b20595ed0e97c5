/*
 * Prints the saved settings, the settings page's controls, the info and help popups and the
 * tutorial keys as one text section. The path starts at the UI controller, and without it the
 * result is empty. Saved values come from the save and control values from the widgets, so the two
 * lines can be compared while the page is open. Parts whose reference is null are left out or
 * marked, never followed.
 */
#include "host/ScreenSettings.h"

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/ReflectPath.h"
#include "platform/UI.h"
#include "ui/HelpPage.h"
#include "ui/InfoPopup.h"
#include "ui/OptionsUIPage.h"
#include "ui/UIController.h"

#include <sstream>

namespace host {

namespace {

const char* YesNo(bool b) {
    return b ? "yes" : "no";
}

std::string LabelText(const engine::Ref<engine::Text>& label) {
    const engine::Text* text = label.Get();
    return text ? "\"" + text->text + "\"" : std::string("(none)");
}

// Continues the caller's line and adds no line break, so the caller must end the line itself.
void GroupText(std::ostringstream& s, const engine::CanvasGroup* group) {
    if (!group) {
        s << "no group";
        return;
    }
    s << "alpha " << engine::FormatFloat(group->alpha) << ", " << (group->interactable ? "interactable" : "not interactable")
      << ", " << (group->blocksRaycasts ? "blocking" : "not blocking");
}

// Checks for the key first, because the getters' defaults would hide its absence: a stored 0
// prints "key=0", a missing key "key=(unset)". `isInt` chooses the typed getter.
void FunnelKey(std::ostringstream& s, const char* key, bool isInt) {
    s << " " << key << "=";
    if (!engine::Prefs::HasKey(key))
        s << "(unset)";
    else if (isInt)
        s << engine::Prefs::GetInt(key, 0);
    else
        s << engine::Prefs::GetString(key, "");
}

} // namespace

std::string SettingsSection() {
    const UIController* ui = UIController::instance;
    if (!ui) return {};
    const GameManager::Save& save = SaveManager::save;
    std::ostringstream s;
    // The cloud flag is stored the other way round from how it is shown: `cloudDisabled` false
    // prints "cloud on".
    s << "  values: music " << engine::FormatFloat(save.volumn) << ", effects " << engine::FormatFloat(save.sfx)
      << ", notifications " << (save.notification ? "on" : "off") << ", cloud " << (save.cloudDisabled ? "off" : "on")
      << ", reviewed " << YesNo(save.reviewed) << ", day to review " << save.dayToReview << ", help viewed "
      << YesNo(save.helpViewed) << "\n";
    // Printed only while the page is visible. Each control is tested by itself, so a missing one
    // drops just its own piece of the line.
    if (const OptionsUIPage* page = ui->settingsPage.Get(); page && page->IsVisible()) {
        s << "  settings page:";
        if (const engine::Slider* m = page->musicSlider.Get()) s << " music slider " << engine::FormatFloat(m->value());
        if (const engine::Slider* e = page->sfxSlider.Get()) s << ", effects slider " << engine::FormatFloat(e->value());
        if (const engine::Toggle* t = page->notificationsEnabled.Get()) s << ", notifications " << (t->isOn() ? "on" : "off");
        if (const engine::Toggle* t = page->cloudEnabled.Get()) s << ", cloud " << (t->isOn() ? "on" : "off");
        if (const engine::Dropdown* d = page->languageDrop.Get()) s << ", language " << d->value();
        s << ", version " << LabelText(page->version) << "\n";
    }
    if (const InfoPopup* info = ui->info.Get()) {
        // Visibility and `shown` together give three states: not visible is "hidden", visible with
        // `shown` false is "fading out", and visible with `shown` true is "shown".
        s << "  info popup: " << (info->IsVisible() ? (info->shown ? "shown" : "fading out") : "hidden");
        if (info->IsVisible()) {
            s << ", " << LabelText(info->titleText) << " / " << LabelText(info->descText) << ", ";
            GroupText(s, info->group.Get());
        }
        s << "\n";
    }
    if (const HelpPage* help = ui->helpPage.Get()) {
        // The group's state is printed even for a hidden popup, unlike the info popup above, so a
        // hidden one that still blocks input can be noticed.
        s << "  help popup: " << (help->visible ? "shown" : "hidden") << ", ";
        GroupText(s, help->group.Get());
        s << "\n";
    }
    s << "  funnel:";
    FunnelKey(s, "dialogs", true);
    FunnelKey(s, "stepTutorial", true);
    FunnelKey(s, "tutorialTracking", false);
    FunnelKey(s, "InTutorialShop", false);
    s << "\n";
    return s.str();
}

} // namespace host
