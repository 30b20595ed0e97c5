/*
 * Switches one popup between a location choice and a regional notice with opt buttons, by toggling
 * scene objects. A choice hides the location buttons and the other region's notice; Close restores
 * the starting state for the next opening. The advert choice is held in preferences, so it doesn't
 * depend on the popup's own state.
 */
#include "ui/SupportPopup.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "ui/UIController.h"

NIBU_COMPONENT(SupportPopup);

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

} // namespace

void SupportPopup::SupportButton() {
    if (UIPage* support = page.Get())
        support->Open();
    else
        engine::Log::Error("SupportPopup '" + gameObject().Path() + "': page is not set; SupportButton opens nothing");
}

void SupportPopup::California() {
    Show(LocationButtons, false);
    Show(EUUKText, false);
    Show(CaliforniaText, true);
    Show(OptButtons, true);
}

void SupportPopup::EUUK() {
    Show(LocationButtons, false);
    Show(CaliforniaText, false);
    Show(EUUKText, true);
    Show(OptButtons, true);
}

void SupportPopup::OptOut() {
    engine::Prefs::SetInt("adsoff", 1);
    if (UIController* ui = UIController::instance) {
        ui->StartLoad();
        ui->EditLoadText(kOptedOutText);
        ui->EndLoad();
    }
    // Runs even without a UI controller; only the loading message depends on one.
    Close();
}

void SupportPopup::OptIn() {
    // The opted-in state is the absence of the key, not a stored 0.
    engine::Prefs::DeleteKey("adsoff");
}

void SupportPopup::Close() {
    Show(LocationButtons, true);
    Show(CaliforniaText, false);
    Show(EUUKText, false);
    Show(OptButtons, false);
    UIPage::Close();
}
