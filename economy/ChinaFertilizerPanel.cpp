/*
 * Chooses what the panel shows from the bag counts in the save, and turns a button press into
 * either a notice or a request to the game manager. Each time the object is enabled the layout is
 * worked out afresh. A press does not rely on that layout: it reads the save again before
 * choosing.
 */
#include "economy/ChinaFertilizerPanel.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "economy/FertiliserSystem.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"

NIBU_COMPONENT(ChinaFertilizerPanel);

namespace {

// A reference that resolves to nothing is skipped, so each piece of the layout is optional.
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* object = go.Get()) object->SetActive(shown);
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(shown);
}

} // namespace

std::string ChinaFertilizerPanel::CountText(int n) {
    return std::to_string(n) + "袋";
}

void ChinaFertilizerPanel::OnEnable() {
    openPanel();
}

void ChinaFertilizerPanel::openPanel() {
    SetShown(fertilizerMax, false);
    SetShown(superFertilizerMax, false);
    const GameManager::Save& save = SaveManager::save;
    const int n = save.fertiliser;
    const int s = save.superFertiliser;
    const bool any = n > 0 || s > 0;
    SetShown(fertilizerEnough, any);
    SetShown(fertilizerNoEnough, !any);
    // For example, 2 normal bags and 0 super bags show btnNormalUse and btnSuperBuy and hide the
    // other two. With no bags at all the four buttons keep their last state.
    if (any) {
        SetShown(btnNormalUse, n > 0);
        SetShown(btnNormalAD, n <= 0);
        SetShown(btnSuperUse, s > 0);
        SetShown(btnSuperBuy, s <= 0);
    }
    if (engine::Text* label = labNormalCount.Get()) label->text = CountText(n);
    if (engine::Text* label = labSuperCount.Get()) label->text = CountText(s);
}

void ChinaFertilizerPanel::UserFertilizer(int type) {
    const GameManager::Save& save = SaveManager::save;
    const bool fullStars = save.carrotFertilised >= FertiliserSystem::kMaxStars;
    // The double case is tested first so that either button gives the combined notice; past this
    // point at most one of the two limits is reached.
    if (fullStars && save.userSuperFertiliser) {
        SetShown(doubleFertilizerMax, true);
        return;
    }
    GameManager* gm = GameManager::instance;
    if (type == 1) {
        // The crop's state comes before the bag count, so a player without a super bag is not sent
        // to buy one that this crop cannot take.
        if (save.userSuperFertiliser)
            SetShown(superFertilizerMax, true);
        else if (save.superFertiliser > 0 && gm)
            gm->UseSuperFertilizer();
        else if (save.superFertiliser <= 0)
            SetShown(buySuperFertilizer, true);
        else
            engine::Log::Error("ChinaFertilizerPanel '" + gameObject().Path() + "': no GameManager; the super bag is not used");
    } else if (type == 0) {
        // The bag count is not tested on this branch; FertiliserSystem::UseFertiliser makes its
        // own check before it spends one.
        if (fullStars)
            SetShown(fertilizerMax, true);
        else if (gm)
            gm->UseNormalFertilizer();
        else
            engine::Log::Error("ChinaFertilizerPanel '" + gameObject().Path() + "': no GameManager; the bag is not used");
    }
}
