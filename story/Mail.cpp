/*
 * Runs the letter panel from opening to payment. Open picks a letter, and LoadLetterData copies
 * its reward into carrotsReward, from which GetCorrat later pays, either directly or through the
 * answer to a rewarded video. The flag visible ties the steps together: GetCorrat pays only while
 * it is set, HidePanel clears it, and Update fades the panel towards it.
 */
#include "story/Mail.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/IEnumerableExtension.h"
#include "core/SaveManager.h"
#include "economy/CarrotFarm.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "services/publisher/AdManagerChinese.h"
#include "ui/UIController.h"

#include <algorithm>

NIBU_COMPONENT(Mail);

namespace {

void SetGroup(engine::CanvasGroup* group, bool on) {
    if (!group) return;
    group->interactable = on;
    group->blocksRaycasts = on;
}

} // namespace

bool Mail::LetterData::Viable() const {
    // An empty list skips its test, so a letter without named flags depends on its conditions
    // alone.
    if (!restrictedSleepTime.empty() && SaveManager::SaveSleepExists(restrictedSleepTime, true)) return false;
    if (!requiredSleepTime.empty() && !SaveManager::SaveSleepExists(requiredSleepTime, false)) return false;
    return CustomDialogueCondition::CheckAll(conditons);
}

bool Mail::LetterHeld() {
    return SaveManager::HasInventoryItem(kMailItem);
}

const Mail::LetterData* Mail::GetViableLetter() {
    // Shuffling and then taking the first match makes the pick random: if A is not viable, the
    // order A, C, B gives C. The returned pointer refers to a slot in letters, so the next shuffle
    // can put another letter behind it.
    IEnumerableExtension::Shuffle(letters);
    for (const LetterData& d : letters)
        if (d.Viable()) return &d;
    return nullptr;
}

void Mail::Open() {
    const LetterData* letter = GetViableLetter();
    if (!letter) {
        engine::Log::Warning("Mail '" + gameObject().Path() + "': no viable letter among " + std::to_string(letters.size()) +
                             "; the panel stays closed");
        return;
    }
    visible = true;
    SetGroup(group.Get(), true);
    LoadLetterData(*letter);
    if (engine::Animator* anim = mailAnim.Get()) anim->SetTrigger("Open");
}

void Mail::LoadLetterData(const LetterData& d) {
    if (engine::Image* image = attachedImage.Get()) image->sprite = d.attachedSprite;
    if (engine::Text* text = letterText.Get()) text->text = d.letterBody.Get();
    if (engine::Text* author = letterAuthor.Get()) author->text = "- " + d.letterAuthor.Get();
    // Stored before onRead fires, so a listener already finds this letter's reward in place.
    carrotsReward = d.carrots;
    d.onRead.Invoke();
}

void Mail::GetCorrat(int num) {
    if (!visible) return;
    // Paying follows the removed letter: a second tap, or a video after the collection, finds no
    // letter and pays nothing.
    if (!LetterHeld()) {
        engine::Log::Warning("Mail '" + gameObject().Path() + "': no \"Mail\" item held; nothing collected");
        return;
    }
    SaveManager::RemoveInventoryItem(kMailItem, 1);
    GameManager* gm = GameManager::instance;
    // A letter without carrots, or a missing game manager, still uses up the item but leaves the
    // crop's clock as it was.
    if (carrotsReward > 0 && gm) {
        // The carrots appear at the main camera's x and y with z fixed at -1, or at (0, 0, -1)
        // when there is no camera.
        engine::Vector3 at{0.f, 0.f, -1.f};
        if (const engine::Camera* cam = engine::Camera::main()) {
            const engine::Vector3 p = cam->transform().position();
            at = {p.x, p.y, -1.f};
        }
        // With a reward of 5, num 0 or 1 spawns 5 carrots and num 2 spawns 10.
        gm->SpawnCarrots(carrotsReward * (num == 0 ? 1 : num), at, false);
        GameManager::Save& save = SaveManager::save;
        save.CarrotStartTime = GameManager::CurrentTime();
        // Derived from the time just stored, so both forms of the start time agree before
        // UpdateCarrot runs.
        save.carrotStartOA = save.CarrotStartTime.ToOADate();
        if (CarrotFarm* crop = gm->farm.Get()) crop->UpdateCarrot();
    }
    if (gm) gm->DelaySave();
    if (UIController* ui = UIController::instance) ui->NotifsActive();
}

void Mail::ShowVideo() {
    AdManagerChinese* ads = AdManagerChinese::instance;
    if (!ads || !ads->GetVideoFlag()) return;
    // The answer comes through a callback, so it holds a Ref rather than a bare this and does
    // nothing if the panel is gone by then.
    const engine::Ref<Mail> self(this);
    ads->ShowRewardedAds([self](ShowResult result) {
        Mail* mail = self.Get();
        if (!mail) return;
        // Must run before HidePanel, which clears visible; in the other order GetCorrat would
        // return at once and the finished video would pay nothing.
        if (result == ShowResult::Finished) mail->GetCorrat(2);
        mail->HidePanel();
        if (AdManagerChinese* front = AdManagerChinese::instance) {
            front->AddVideoPlay = false;
            front->AddVideo = false;
        }
    });
}

void Mail::Close() {
    if (LetterHeld()) {
        engine::Log::Warning("Mail '" + gameObject().Path() + "': close refused: a letter is held; collect it first");
        return;
    }
    HidePanel();
}

void Mail::HidePanel() {
    visible = false;
    SetGroup(group.Get(), false);
    if (engine::Animator* anim = mailAnim.Get()) anim->SetTrigger("Close");
}

void Mail::Update() {
    engine::CanvasGroup* g = group.Get();
    if (!g) return;
    const float target = visible ? 1.f : 0.f;
    // A frame of 0.02 s covers 3 x 0.02 = 6% of the gap, so alpha goes 0, 0.06, 0.1164. The cap at
    // 1 makes a frame longer than a third of a second land on the target instead of passing it.
    g->alpha = std::lerp(g->alpha, target, std::min(1.f, kFadeRate * engine::Time::deltaTime()));
}
