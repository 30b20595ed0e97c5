/*
 * Sets a button's picture from the saved stock each frame and runs two advert offers. Each offer
 * asks the advert front first and shows a notice if it has no video; otherwise it passes a
 * callback that leads to FerAnswer or CarrotAnswer. Grants change the shared save, and DelaySave
 * is called after the changes. Start has to find the button's children before Update can switch
 * them.
 */
#include "economy/ShowFer.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "economy/CarrotStoreTimer.h"
#include "economy/FertiliserSystem.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "services/publisher/AdManagerChinese.h"

#include <algorithm>

NIBU_COMPONENT(ShowFer);

namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* object = go.Get()) object->SetActive(shown);
}

/// The front, when it can offer a video now.
AdManagerChinese* AdvertFront() {
    AdManagerChinese* ads = AdManagerChinese::instance;
    return ads && ads->GetVideoFlag() ? ads : nullptr;
}

void ClearVideoMarks() {
    if (AdManagerChinese* ads = AdManagerChinese::instance) {
        ads->AddVideoPlay = false;
        ads->AddVideo = false;
    }
}

// An unset parent gives an empty Ref silently, while a missing child logs an error first. SetShown
// skips empty Refs, so the rest of the button works on without that piece.
engine::Ref<engine::GameObject> Child(const engine::Ref<engine::GameObject>& parent, const char* name) {
    engine::GameObject* go = parent.Get();
    if (!go) return {};
    engine::Transform* found = go->transform().Find(name);
    if (!found) {
        engine::Log::Error("ShowFer: '" + go->Path() + "' has no child '" + name + "'");
        return {};
    }
    return engine::Ref<engine::GameObject>(found->gameObject());
}

} // namespace

// 4 bags become 7, 14 become 15, and 20 stay 20, because the outer max undoes the cap for a larger
// stock.
int ShowFer::AdvertStock(int n) {
    return std::max(n, std::min(n + kAdvertBags, kAdvertCap));
}

int ShowFer::NextCarrotShopVideo(std::optional<int> stored) {
    const int v = stored.value_or(0);
    // 0 and 1 swap; 5 gives -4, and the next call turns that into 0. Negatives skip the
    // subtraction, which would overflow for the lowest int.
    return v >= 0 ? 1 - v : 0;
}

int ShowFer::CooldownMinutes(int next) {
    return next == 0 ? 1 : 60;
}

void ShowFer::Start() {
    iconTrans = Child(Fer, "Icon");
    textTrans = Child(Fer, "Text");
    imgTrans = Child(Fer, "Image");
    iconSuperTrans = Child(Fer, "IconSuper");
}

void ShowFer::Update() {
    SetShown(Fer, true);
    const GameManager::Save& save = SaveManager::save;
    // Super takes precedence: with both kinds held only its icon shows, and the Image child
    // appears when neither is held.
    const bool super = save.superFertiliser > 0;
    const bool normal = save.fertiliser > 0;
    SetShown(imgTrans, !super && !normal);
    SetShown(iconSuperTrans, super);
    SetShown(iconTrans, !super && normal);
    SetShown(textTrans, super || normal);
}

void ShowFer::OpenClick() {
    SetShown(FerPlane, true);
}

void ShowFer::GetFer() {
    AdManagerChinese* ads = AdvertFront();
    if (!ads) {
        SetShown(NoVideo, true);
        return;
    }
    engine::Log::Info("肥料广告 ");
    const engine::Ref<ShowFer> self(this);
    ads->ShowRewardedAds([self](ShowResult result) {
        if (ShowFer* fer = self.Get())
            fer->FerAnswer(result);
        else
            ClearVideoMarks();
    });
}

void ShowFer::FerAnswer(ShowResult result) {
    // Cleared for every result, so an unfinished advert does not leave the marks set.
    ClearVideoMarks();
    if (result == ShowResult::Finished) {
        GameManager::Save& save = SaveManager::save;
        save.fertiliser = AdvertStock(save.fertiliser);
        GameManager* gm = GameManager::instance;
        FertiliserSystem* hud = gm ? gm->fertiliserSystem.Get() : nullptr;
        if (hud) hud->UpdateFertiliser();
        if (gm) gm->DelaySave();
    }
    SetShown(FerPlane, false);
}

void ShowFer::ShowVideo() {
    AdManagerChinese* ads = AdvertFront();
    if (!ads) {
        SetShown(NoVideo, true);
        return;
    }
    const engine::Ref<ShowFer> self(this);
    ads->ShowRewardedAds([self](ShowResult result) {
        if (ShowFer* fer = self.Get())
            fer->CarrotAnswer(result);
        else
            ClearVideoMarks();
    });
}

void ShowFer::CarrotAnswer(ShowResult result) {
    ClearVideoMarks();
    // An unfinished advert leaves the offer open and shows the notice, unlike FerAnswer, which
    // closes its panel either way.
    if (result != ShowResult::Finished) {
        SetShown(NoVideo, true);
        return;
    }
    GetCarrot();
    SetShown(FreeCa, false);
}

void ShowFer::GetCarrot() {
    GameManager* gm = GameManager::instance;
    if (gm) {
        const engine::Camera* camera = engine::Camera::main();
        const engine::Vector3 at = camera ? camera->transform().position() : engine::Vector3{};
        // Only x and y come from the camera; z is fixed at -1, and without a camera the position
        // is (0, 0, -1).
        gm->SpawnCarrots(kFreeCarrots, engine::Vector3{at.x, at.y, -1.f}, false);
    } else {
        engine::Log::Error("ShowFer '" + gameObject().Path() + "': no GameManager; the free carrots are not spawned");
    }
    GameManager::Save& save = SaveManager::save;
    save.FreeCarrotsShopTime = GameManager::CurrentTime();
    save.freeCarrotsShopOA = save.FreeCarrotsShopTime.ToOADate();

    const std::optional<int> stored =
        engine::Prefs::HasKey(kCarrotShopVideo) ? std::optional<int>(engine::Prefs::GetInt(kCarrotShopVideo)) : std::nullopt;
    // With nothing stored, the first claim writes 1 and sets 60 minutes, the second writes 0 and
    // sets 1 minute.
    const int next = NextCarrotShopVideo(stored);
    engine::Prefs::SetInt(kCarrotShopVideo, next);
    if (engine::GameObject* button = BtnVideo.Get()) {
        if (CarrotStoreTimer* timer = button->GetComponent<CarrotStoreTimer>()) {
            // Set before UpdateCarrot, so that call already finds the new length.
            timer->minutes = CooldownMinutes(next);
            timer->UpdateCarrot();
        }
    }
    if (gm) gm->DelaySave();
}
