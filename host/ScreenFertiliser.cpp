/*
 * Writes the state of the fertiliser stock, its HUD, button and panel, and the bait button as
 * text. The entry point looks up the four scene parts independently, prints the saved stock first
 * and then calls one helper for each part that was found, so a scene with some of them still gives
 * a section. The helpers append to the same stream in a fixed order and leave the game unchanged.
 * Visibility goes through one set of overloads, in which a missing object counts as hidden.
 */
#include "host/ScreenFertiliser.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "economy/ChinaFertilizerPanel.h"
#include "economy/FertiliserSystem.h"
#include "economy/ShowErBtn.h"
#include "economy/ShowFer.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "ui/UIWorldItem.h"

#include <sstream>

namespace host {

namespace {

// Needs the object's parents to be active as well. The overloads for references and buttons end
// here, so the null rule is kept in one place.
bool Shown(const engine::GameObject* go) {
    return go && go->activeInHierarchy();
}
bool Shown(const engine::Ref<engine::GameObject>& go) {
    return Shown(go.Get());
}
// Tells whether the button's object is on screen, not whether it can be pressed; the bait line
// reads interactable separately for that.
bool Shown(const engine::Ref<engine::Button>& button) {
    return button && Shown(&button->gameObject());
}
// The quotes are added even for a missing text, so an absent label and an empty one both print as
// "".
std::string Label(const engine::Ref<engine::Text>& text) {
    return "\"" + (text ? text->text : std::string()) + "\"";
}

// The bags follow the list's order: with the first two of three active the line reads "bags on on
// off".
void Hud(std::ostringstream& s, const FertiliserSystem& hud) {
    s << "  fertiliser HUD: bags";
    for (const auto& bag : hud.fertiliserBags)
        s << (Shown(bag) ? " on" : " off");
    // fertiliserUI is tested before its game object's address is taken, because the pointer
    // overload could not catch an empty reference.
    s << ", label " << Label(hud.fertiliserNum) << ", empty picture " << (Shown(hud.Car) ? "shown" : "hidden") << ", bar "
      << (hud.fertiliserUI && Shown(&hud.fertiliserUI->gameObject()) ? "shown" : "hidden") << "\n";
}

void Button(std::ostringstream& s, const ShowFer& fer) {
    s << "  fertiliser button:";
    if (!Shown(fer.Fer)) {
        s << " hidden\n";
    } else {
        bool any = false;
        for (const char* name : {"Icon", "IconSuper", "Text", "Image"}) {
            // Children are looked up by these exact names, so a renamed one drops out of the line
            // without an error. Several can be listed together, and "(nothing)" marks a visible
            // button with none of them active.
            const engine::Transform* child = fer.Fer->transform().Find(name);
            if (child && child->gameObject().activeSelf()) {
                s << " " << name;
                any = true;
            }
        }
        if (!any) s << " (nothing)";
        s << "\n";
    }
    // Outside the branch above, so the offers are reported while the button is hidden too.
    s << "  fertiliser offers: no video " << (Shown(fer.NoVideo) ? "shown" : "hidden") << ", free carrots "
      << (Shown(fer.FreeCa) ? "shown" : "hidden") << "\n";
}

void Panel(std::ostringstream& s, const ChinaFertilizerPanel& panel) {
    s << "  fertiliser panel: ";
    if (!Shown(&panel.gameObject())) {
        s << "closed\n";
        return;
    }
    // The bags layout is tested first, so it is the one reported if both layouts are active. Its
    // button names appear only in this branch.
    if (Shown(panel.fertilizerEnough)) {
        s << "bags layout, buttons";
        if (Shown(panel.btnNormalUse)) s << " normal-use";
        if (Shown(panel.btnNormalAD)) s << " normal-advert";
        if (Shown(panel.btnSuperUse)) s << " super-use";
        if (Shown(panel.btnSuperBuy)) s << " super-buy";
    } else if (Shown(panel.fertilizerNoEnough)) {
        s << "empty layout";
    } else {
        s << "no layout";
    }
    s << ", counts " << Label(panel.labNormalCount) << " " << Label(panel.labSuperCount) << ", notice";
    bool any = false;
    // The table holds pointers to the panel's references, so they are read in place. The notices
    // are tested independently and more than one can be listed, in this order.
    const std::pair<const char*, const engine::Ref<engine::GameObject>*> notices[] = {{"max", &panel.fertilizerMax},
                                                                                      {"super-max", &panel.superFertilizerMax},
                                                                                      {"double-max", &panel.doubleFertilizerMax},
                                                                                      {"buy-super", &panel.buySuperFertilizer}};
    for (const auto& [name, notice] : notices) {
        if (Shown(*notice)) {
            s << " " << name;
            any = true;
        }
    }
    if (!any) s << " none";
    s << "\n";
}

// "ready" and "boosting" come from the button's interactable flag, while "boost" comes from the
// save. The two are printed side by side and can differ.
void Bait(std::ostringstream& s, const ShowErBtn& bait) {
    const GameManager::Save& save = SaveManager::save;
    s << "  bait button: ";
    if (!Shown(bait.btnBait))
        s << "hidden";
    else
        s << (bait.btnBait->interactable ? "ready" : "boosting");
    s << ", timer " << Label(bait.txtTimer) << ", boost " << (save.fishSpeedUp ? "on" : "off") << ", offer "
      << (Shown(bait.baitPanel) ? "shown" : "hidden") << ", failed notice " << (Shown(bait.videoFailedPanel) ? "shown" : "hidden")
      << "\n";
}

} // namespace

std::string FertiliserSection() {
    const GameManager* gm = GameManager::instance;
    const FertiliserSystem* hud = gm ? gm->fertiliserSystem.Get() : nullptr;
    const engine::GameObject* panelObject = gm ? gm->fertilizerGo.Get() : nullptr;
    // The manager holds the panel as a plain game object, so the component has to be fetched from
    // it. An object without that component is treated as no panel.
    const ChinaFertilizerPanel* panel = panelObject ? panelObject->GetComponent<ChinaFertilizerPanel>() : nullptr;
    const ShowFer* fer = engine::Object::FindObjectOfType<ShowFer>(true);
    const ShowErBtn* bait = engine::Object::FindObjectOfType<ShowErBtn>(true);
    if (!hud && !panel && !fer && !bait) return {};
    const GameManager::Save& save = SaveManager::save;
    std::ostringstream s;
    // The stars here come from the save, so they are printed even when no crop is in the scene.
    s << "  fertiliser: " << save.fertiliser << " normal, " << save.superFertiliser << " super; crop stars "
      << save.carrotFertilised << (save.userSuperFertiliser ? " + super" : "") << "\n";
    if (hud) Hud(s, *hud);
    if (fer) Button(s, *fer);
    if (panel) Panel(s, *panel);
    if (bait) Bait(s, *bait);
    return s.str();
}

} // namespace host
