/*
 * Derives the crop's stage, picture, timer and tap behaviour from the time passed since its saved
 * start. UpdateCarrot copies that start into carrotLastFarmed, and Ready, UpdateTime and
 * CheckCarrot work from the copy, so a change to the saved start shows only after another
 * UpdateCarrot. CheckCarrot draws the stage and switches the collider on, which in turn decides
 * whether CollectCarrot harvests or offers a shorter wait. The advert paths end in callbacks that
 * test the crop's state again, because it may have changed while the advert ran.
 */
#include "economy/CarrotFarm.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "services/publisher/AdManagerChinese.h"
#include "ui/CameraManager.h"
#include "ui/UIController.h"
#include "ui/UIWorldItem.h"

#include <algorithm>
#include <cmath>
#include <functional>

NIBU_COMPONENT(CarrotFarm);

namespace {

constexpr int kAwayCropItem = 32;    ///< the ready crop arrives as this item while away from home
constexpr int kReadyTextString = 56; ///< UI string of the ready crop's timer
constexpr double kCutMinutes = 60.0; ///< what the advert cuts from the wait

void SetShown(const engine::Ref<engine::GameObject>& panel, bool shown) {
    if (engine::GameObject* object = panel.Get()) object->SetActive(shown);
}

/// The front's marks of a counted video play, cleared once the feature has its answer.
void ClearVideoMarks() {
    if (AdManagerChinese* ads = AdManagerChinese::instance) {
        ads->AddVideoPlay = false;
        ads->AddVideo = false;
    }
}

/// A rewarded advert for the crop; without a front the answer is Failed at once.
void AskForAdvert(const CarrotFarm& crop, std::function<void(ShowResult)> answer) {
    // Without a front the answer runs inside this call, so callers must have finished their own
    // panel changes before asking.
    if (AdManagerChinese* ads = AdManagerChinese::instance) {
        ads->ShowRewardedAds(std::move(answer));
        return;
    }
    engine::Log::Error("CarrotFarm '" + crop.gameObject().Path() + "': no AdManagerChinese in the scene; the advert fails");
    answer(ShowResult::Failed);
}

} // namespace

// The limit is inclusive, matching CheckCarrot, whose last growing stage ends just below
// kGrowMinutes.
bool CarrotFarm::Ready() const {
    return forceReady || (GameManager::CurrentTime() - carrotLastFarmed).TotalMinutes() >= kGrowMinutes;
}

// The collider carries the result of the last redraw, including carrotBlock, so a ready crop in
// the middle of a fertilise animation does not count as harvestable.
bool CarrotFarm::Harvestable() const {
    if (const engine::BoxCollider2D* coll = carrotColl.Get()) return coll->enabled();
    return Ready();
}

bool CarrotFarm::SuperApplied() const {
    return SaveManager::save.userSuperFertiliser;
}

bool CarrotFarm::ShowPicture(const engine::ResourcePath& picture) {
    engine::SpriteRenderer* renderer = bigCarrot.Get();
    if (renderer == nullptr) return false;
    // Compared before anything is written, since the writes below would hide the difference.
    // Callers use the result to decide whether the grow particles play.
    const bool changed = !renderer->enabled() || renderer->sprite != picture;
    if (renderer->sprite != picture) renderer->sprite = picture;
    if (!renderer->enabled()) renderer->SetEnabled(true);
    return changed;
}

void CarrotFarm::SetBarHeight(float y) {
    if (UIWorldItem* bar = carrotUIBar.Get()) bar->worldPos.y = y;
}

namespace {

/// The picture at `index`, or none (with a warning naming the crop) when the list is short.
engine::ResourcePath Picture(const CarrotFarm& crop, const std::vector<engine::ResourcePath>& list, const char* field,
                             int index) {
    // The sign is tested first, because a negative index cast to size_t would turn into a huge
    // number.
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) return list[static_cast<std::size_t>(index)];
    engine::Log::Warning("CarrotFarm '" + crop.gameObject().Path() + "': " + field + " has " + std::to_string(list.size()) +
                         " pictures; index " + std::to_string(index) + " is shown as none");
    return {};
}

} // namespace

// Picks the stage from the minutes passed. A crop at level 5 uses the picture one index further
// on: at 45 minutes it shows picture 2, where a lower level shows picture 1. Only the forceReady
// and ready branches touch the collider, so UpdateCarrot has to switch it off beforehand.
void CarrotFarm::CheckCarrot(engine::TimeSpan elapsed) {
    const double m = elapsed.TotalMinutes();
    const bool s5 = carrotSize == 5;
    const bool super = SuperApplied();
    engine::BoxCollider2D* coll = carrotColl.Get();

    // A forced crop ignores both the elapsed time and carrotBlock, and returns before the scaling,
    // the particles and the away-from-home item.
    if (forceReady) {
        ShowPicture(super ? Picture(*this, superCarrotSprites, "superCarrotSprites", 3)
                          : Picture(*this, carrotSprites, "carrotSprites", 3));
        SetBarHeight(-0.5f);
        if (coll) coll->SetEnabled(true);
        return;
    }

    bool grow = false; // whether the grow particles mark this redraw
    if (m <= 5.0) {
        if (engine::SpriteRenderer* renderer = bigCarrot.Get()) renderer->SetEnabled(false);
        SetBarHeight(-3.53f);
    } else if (m <= 30.0) {
        ShowPicture(Picture(*this, carrotSprites, "carrotSprites", s5 ? 1 : 0));
        SetBarHeight(-3.15f);
        // Here the particles mark a change of the super fertiliser rather than of the picture.
        // Storing the new state keeps the next redraw from playing them again.
        grow = super != preUseFertilizer_;
        preUseFertilizer_ = super;
    } else if (m <= 60.0) {
        grow = ShowPicture(Picture(*this, carrotSprites, "carrotSprites", s5 ? 2 : 1));
        SetBarHeight(-2.45f);
    } else if (m < kGrowMinutes) {
        const engine::ResourcePath base = Picture(*this, carrotSprites, "carrotSprites", s5 ? 3 : 2);
        const engine::SpriteRenderer* renderer = bigCarrot.Get();
        const bool changes = renderer && (!renderer->enabled() || renderer->sprite != base);
        ShowPicture(changes && super ? Picture(*this, carrotSprites, "carrotSprites", 4) : base);
        grow = changes;
        SetBarHeight(-2.f);
    } else {
        const int index = s5 ? 4 : 3;
        ShowPicture(super ? Picture(*this, superCarrotSprites, "superCarrotSprites", index)
                          : Picture(*this, carrotSprites, "carrotSprites", index));
        SetBarHeight(-0.5f);
        if (coll) coll->SetEnabled(!carrotBlock);
        grow = super != preUseFertilizer_;
        preUseFertilizer_ = super;
        // Redraws repeat, so the inventory check keeps a further one from adding the item while
        // one is still held.
        if (SaveManager::save.location != GameManager::Location::MushroomVillage &&
            !SaveManager::HasInventoryItem(kAwayCropItem)) {
            engine::Log::Info("CarrotFarm: the ready crop arrives away from home as item " + std::to_string(kAwayCropItem));
            SaveManager::AddInventoryItem(kAwayCropItem);
        }
    }
    // Each fertiliser level adds a tenth to the size: level 3 gives 1.3 and level 5 gives 1.5.
    const float scale = 1.f + 0.1f * static_cast<float>(carrotSize);
    transform().SetLocalScale({scale, scale, scale});
    if (grow) {
        if (engine::ParticleSystem* particles = farmGrowParticles.Get()) particles->Play();
    }
}

void CarrotFarm::UpdateCarrot() {
    GameManager::Save& save = SaveManager::save;
    // Off until CheckCarrot below finds the crop ready, so a collider left on from the previous
    // crop cannot make a new one harvestable.
    if (engine::BoxCollider2D* coll = carrotColl.Get()) coll->SetEnabled(false);
    const engine::DateTime now = GameManager::CurrentTime();
    carrotLastFarmed = save.CarrotStartTime;
    if (now < carrotLastFarmed) {
        // The clock moved back: the crop starts afresh rather than waiting for the future.
        engine::Log::Warning("CarrotFarm: the crop's start lies after now; it restarts now");
        save.CarrotStartTime = now;
        carrotLastFarmed = now;
    }
    CheckCarrot(now - carrotLastFarmed);
    // The saved level is limited to 0..5, and a reload can raise the shown level but not lower it:
    // 3 shown and 2 saved stays 3, while 7 saved gives 5.
    carrotSize = std::max(carrotSize, std::clamp(save.carrotFertilised, 0, 5));
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (engine::Image* star = stars[i].Get()) star->color = static_cast<int>(i) < carrotSize ? starColor : starIdleColor;
    SetShown(superStar, save.userSuperFertiliser);
}

// The running minute is shown as seconds, hence 119 and not 120. At 30m 20s elapsed, a is 89 and
// the text is "1h 29m"; at 100m 15s it is "19m 45s"; at 119m 15s a is 0 and only "45s" remains. On
// a full minute the seconds read 60, not 0.
std::string CarrotFarm::TimerText(engine::TimeSpan elapsed) {
    const int whole = static_cast<int>(std::floor(elapsed.TotalMinutes()));
    const int a = 119 - whole;
    // Adding 60 before the second remainder keeps the value in 0..59 even for a negative time
    // span.
    const int sec = ((elapsed.Seconds() % 60) + 60) % 60;
    if (a > 60) return "1h " + std::to_string(a - 60) + "m";
    if (a <= 0) return std::to_string(60 - sec) + "s";
    return std::to_string(a) + "m " + std::to_string(60 - sec) + "s";
}

void CarrotFarm::UpdateTime() {
    const CameraManager* cameras = CameraManager::instance;
    if (cameras == nullptr || cameras->cameraLocation != GameManager::SubLocation::MushroomVillage_Home) return;
    UIWorldItem* bar = carrotUIBar.Get();
    if (bar) bar->UpdateTransform();
    const engine::TimeSpan elapsed = GameManager::CurrentTime() - carrotLastFarmed;
    CheckCarrot(elapsed);
    // Placed after CheckCarrot, which has just set the bar's worldPos.y for the current stage.
    if (bar) bar->UpdatePosition();
    if (carrotSize == 0)
        if (engine::CanvasGroup* group = starsGroup.Get()) group->alpha = 0.f;
    engine::Text* label = carrotTimer.Get();
    if (label == nullptr) return;
    if (Ready()) {
        const UIController* ui = UIController::instance;
        // With a list too short to hold the string, the label keeps its previous text.
        if (ui && ui->uiStrings.size() > static_cast<std::size_t>(kReadyTextString))
            label->text = ui->uiStrings[kReadyTextString].text.Get();
        return;
    }
    label->text = TimerText(elapsed);
}

void CarrotFarm::CollectCarrot() {
    if (Harvestable()) {
        if (AdManagerChinese* ads = AdManagerChinese::instance) ads->HasVideo = true;
        // Only the key's presence counts here, not its value.
        if (!engine::Prefs::HasKey("DoubleReward")) {
            if (GameManager* gm = GameManager::instance) gm->CollectCarrot();
            return;
        }
        SetShown(GetReward, true);
        return;
    }
    // A value of 1 means that this crop's wait was already cut; CutTimeCB writes it after a
    // successful cut.
    if (engine::Prefs::GetInt("IsGetCarrot") == 1)
        SetShown(NoCutDown, true);
    else
        SetShown(CutDownTime, true);
}

void CarrotFarm::GetOnceReward() {
    SetShown(GetReward, false);
    // A panel left open over a crop harvested meanwhile pays nothing a second time.
    if (!Harvestable()) return;
    if (GameManager* gm = GameManager::instance) gm->CollectCarrot();
}

void CarrotFarm::GetDoubleReward() {
    SetShown(GetReward, false);
    AskForAdvert(*this, [this](ShowResult result) { GetDoubleRewardCB(result); });
}

void CarrotFarm::GetDoubleRewardCB(ShowResult result) {
    if (result != ShowResult::Finished) {
        SetShown(NoVideo, false);
        return;
    }
    SetShown(GetReward, false);
    ClearVideoMarks();
    // The crop may have been harvested while the advert ran, and paying then would grant a second
    // harvest.
    if (!Harvestable()) {
        engine::Log::Warning("CarrotFarm: the doubled harvest's advert finished on a crop that is not ready; nothing is paid");
        return;
    }
    // Written before the harvest, so the key is already in place when GameManager::CollectCarrot
    // runs.
    engine::Prefs::SetInt("DoubleReward", 1);
    if (GameManager* gm = GameManager::instance) gm->CollectCarrot();
}

void CarrotFarm::CutRimeDownVideo() {
    if (engine::Prefs::GetInt("IsGetCarrot") == 1) {
        // One cut per crop, also from a stale offer.
        SetShown(CutDownTime, false);
        SetShown(NoCutDown, true);
        return;
    }
    AskForAdvert(*this, [this](ShowResult result) { CutTimeCB(result); });
}

void CarrotFarm::CutTimeCB(ShowResult result) {
    ClearVideoMarks();
    if (result != ShowResult::Finished) {
        SetShown(NoVideo, false);
        return;
    }
    // Tested again because an earlier request may have been answered since this one was made;
    // without it two adverts could cut the same crop twice.
    if (engine::Prefs::GetInt("IsGetCarrot") == 1) return;
    GameManager::Save& save = SaveManager::save;
    // Moving the start back shortens the wait: a crop 40 minutes old becomes 100 minutes old, with
    // 20 left. carrotStartOA holds the same moment and must change with it.
    save.CarrotStartTime = save.CarrotStartTime - engine::TimeSpan::FromMinutes(kCutMinutes);
    save.carrotStartOA = save.CarrotStartTime.ToOADate();
    // Has to follow the save changes, since it reads the start from there; a crop already past 60
    // minutes becomes ready right here.
    UpdateCarrot();
    engine::Prefs::SetInt("IsGetCarrot", 1);
    SetShown(CutDownTime, false);
}
