/*
 * Draws the fertiliser HUD from the saved bag count and applies a bag to the current crop. The
 * save is the only state: both use methods change it directly and then start an animation through
 * the game manager. Neither redraws the HUD, which changes only when UpdateFertiliser runs.
 */
#include "economy/FertiliserSystem.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/ItemNumbers.h"
#include "core/SaveManager.h"
#include "economy/CarrotFarm.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "ui/UIWorldItem.h"

NIBU_COMPONENT(FertiliserSystem);

namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* object = go.Get()) object->SetActive(shown);
}

} // namespace

std::string FertiliserSystem::CountText(int n) {
    // Only exactly 3 reads "MAX": 2 gives "2" and 4 gives "4".
    return n == 3 ? "MAX" : std::to_string(n);
}

void FertiliserSystem::Start() {
    UpdateFertiliser();
}

void FertiliserSystem::UpdateFertiliser() {
    const int n = SaveManager::save.fertiliser;
    // Picture i is lit while i is below the count: with 2 bags, pictures 0 and 1 show and picture
    // 2 is hidden. A count above the number of pictures lights them all.
    for (std::size_t i = 0; i < fertiliserBags.size(); ++i)
        SetShown(fertiliserBags[i], static_cast<int>(i) < n);
    SetShown(Car, n <= 0);
    if (engine::Text* label = fertiliserNum.Get()) label->text = CountText(n);
    if (UIWorldItem* item = fertiliserUI.Get()) item->gameObject().SetActive(n != 0);
}

void FertiliserSystem::UseFertiliser() {
    GameManager::Save& save = SaveManager::save;
    // Both limits are tested before anything changes, so a refused use costs no bag. At 4 stars a
    // bag still works and brings the crop to 5.
    if (save.fertiliser <= 0 || save.carrotFertilised >= kMaxStars) return;
    --save.fertiliser;
    ++save.carrotFertilised;
    if (GameManager* gm = GameManager::instance) gm->SetActivity(kFertiliseActivity, false, true);
    SetShown(FerPlane, false);
}

void FertiliserSystem::UseSuperFertiliser() {
    GameManager::Save& save = SaveManager::save;
    if (save.superFertiliser <= 0 || save.userSuperFertiliser) {
        engine::Log::Warning("FertiliserSystem '" + gameObject().Path() +
                             "': no super fertiliser to use, or the crop has one already; nothing changes");
        return;
    }
    --save.superFertiliser;
    // Not GameManager::RemoveItem: its item test does not count the slot named "Super Fertilizer",
    // so the mirrored item would stay.
    if (SaveManager::NumberOfInventoryItem(ItemNumbers::kSuperFertiliser) > 0)
        SaveManager::RemoveInventoryItem(ItemNumbers::kSuperFertiliser, 1);
    // This flag is what refuses a second super bag on the same crop.
    save.userSuperFertiliser = true;
    // Moves the planting time back by the whole growing time, so the crop has already grown for
    // kGrowMinutes at this moment.
    save.CarrotStartTime = GameManager::CurrentTime() - engine::TimeSpan::FromMinutes(CarrotFarm::kGrowMinutes);
    // The second stored form of the start time is derived from the first, so it must be set after
    // it or the two would disagree.
    save.carrotStartOA = save.CarrotStartTime.ToOADate();
    if (GameManager* gm = GameManager::instance) gm->SetActivity(kSuperFertiliseActivity, false, true);
}
