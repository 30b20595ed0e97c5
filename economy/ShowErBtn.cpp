/*
 * Offers a rewarded advert and runs the timed boost it earns. The boost lives in the shared save
 * as a flag and a start date: a finished advert writes both, and a refresh about once a second
 * works out the time left from the date, so no running count has to be kept in step. The same flag
 * disables the button, which becomes usable again on the frame after the refresh that clears it.
 */
#include "economy/ShowErBtn.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "services/publisher/AdManagerChinese.h"

#include <algorithm>
#include <cmath>

NIBU_COMPONENT(ShowErBtn);

namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* object = go.Get()) object->SetActive(shown);
}

} // namespace

bool ShowErBtn::FishingActivity(int activity) {
    return activity == 41 || activity == 172 || activity == 273 || activity == 394;
}

// 55 seconds in gives 245, shown as "4m 5s". At 300 the result is 0 and the boost still holds;
// from 301 it is negative, which Refresh takes as the end.
int ShowErBtn::Remaining(engine::DateTime now, engine::DateTime start) {
    if (start > now) return -1;
    // A start long past (a default date) must not overflow the int.
    const double seconds = std::min(std::floor((now - start).TotalSeconds()), 1e9);
    return kBoostSeconds - static_cast<int>(seconds);
}

std::string ShowErBtn::CountdownText(int r) {
    if (r < 0) return {};
    // From 60 on the minutes form, so a minute left reads "1m 0s" and not "0s".
    if (r >= 60) return std::to_string(r / 60) + "m " + std::to_string(r % 60) + "s";
    return std::to_string(r % 60) + "s";
}

void ShowErBtn::Update() {
    const GameManager::Save& save = SaveManager::save;
    if (engine::Button* button = btnBait.Get()) {
        button->gameObject().SetActive(FishingActivity(save.currentActivity));
        button->interactable = !save.fishSpeedUp;
    }
    frameTimer += engine::Time::deltaTime();
    if (frameTimer >= 1.f) {
        // Subtracting keeps the fraction, so 1.02 leaves 0.02 toward the next refresh and the pace
        // does not drift.
        frameTimer -= 1.f;
        Refresh();
    }
}

void ShowErBtn::Refresh() {
    GameManager::Save& save = SaveManager::save;
    std::string text;
    if (save.fishSpeedUp) {
        carrotLastFarmed = save.fishLastDate;
        const int r = Remaining(GameManager::CurrentTime(), carrotLastFarmed);
        engine::Log::Info(std::to_string(r));
        // A start later than the current time also gives -1, so a clock that moves back behind the
        // start ends the boost.
        if (r < 0) save.fishSpeedUp = false;
        text = CountdownText(r);
    }
    if (engine::Text* label = txtTimer.Get()) label->text = text;
}

void ShowErBtn::ShowReward() {
    AdManagerChinese* ads = AdManagerChinese::instance;
    if (!ads || !ads->GetVideoFlag()) {
        SetShown(videoFailedPanel, true);
        return;
    }
    // The answer may arrive after this component is gone, so the callback holds a Ref and can
    // still reset the advert marks without it.
    const engine::Ref<ShowErBtn> self(this);
    ads->ShowRewardedAds([self](ShowResult result) {
        if (ShowErBtn* button = self.Get()) {
            button->Answer(result);
        } else if (AdManagerChinese* front = AdManagerChinese::instance) {
            front->AddVideoPlay = false;
            front->AddVideo = false;
        }
    });
}

void ShowErBtn::Answer(ShowResult result) {
    if (AdManagerChinese* ads = AdManagerChinese::instance) {
        ads->AddVideoPlay = false;
        ads->AddVideo = false;
    }
    if (result == ShowResult::Finished) {
        GameManager::Save& save = SaveManager::save;
        save.fishLastDate = GameManager::CurrentTime();
        save.fishLastDateOA = save.fishLastDate.ToOADate();
        save.fishSpeedUp = true;
        if (GameManager* gm = GameManager::instance) gm->DelaySave();
    }
    SetShown(baitPanel, false);
}
