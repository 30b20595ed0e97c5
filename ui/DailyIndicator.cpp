/*
 * Shows the row of daily prize nodes and carries out the claim. Preset must come first: it fixes
 * the day, paints the nodes and arms the button. PlayAnim then starts a short slider run that
 * Update advances, and when it ends Update marks the node and calls Reward, which grants the
 * items, moves the save on to the next day and has DelayClose hide the popup. ShowDairyGift is a
 * separate way to open and close the same popup with the button held non-interactable.
 */
#include "ui/DailyIndicator.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/Item.h"
#include "core/NibuItemData.h"
#include "core/SaveManager.h"
#include "platform/Animator.h"
#include "platform/Clock.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "ui/DailyPopUp.h"

#include <string>

NIBU_COMPONENT(DailyIndicator);

namespace {

/// How far the claim animation runs before the grant; the slider stops about a quarter short of
/// today's node there and stays, as the scene's track is drawn for.
constexpr float kClaimEnd = 0.75f;

// Turning the button on also makes it interactable, while turning it off leaves that flag alone. A
// missing button is ignored.
void SetButton(engine::Button* button, bool on) {
    if (button == nullptr) return;
    button->SetEnabled(on);
    if (on) button->interactable = true;
}

} // namespace

// Days count from 0. Null for a day outside the nodes the scene supplies, which may differ in
// number from kDays.
DailyIndicator::Node* DailyIndicator::NodeAt(int day) {
    if (day < 0 || static_cast<std::size_t>(day) >= nodes.size()) return nullptr;
    return &nodes[static_cast<std::size_t>(day)];
}

void DailyIndicator::MarkOwned(Node& node) const {
    if (engine::Image* circle = node.outerCircle.Get()) circle->color = ownedColor;
    if (engine::Text* text = node.dayText.Get()) text->color = kClaimedText;
}

void DailyIndicator::Preset(int day) {
    numDaily = day;
    if (nodes.size() != kDays)
        engine::Log::Warning("DailyIndicator at " + gameObject().Path() + ": " + std::to_string(nodes.size()) +
                             " nodes (expected " + std::to_string(kDays) + ")");
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
        Node& node = nodes[static_cast<std::size_t>(i)];
        // With day 2, nodes 0 and 1 are painted as owned, node 2 gets the next-up colour and the
        // later ones are white.
        if (i < numDaily) {
            MarkOwned(node);
            continue;
        }
        if (engine::Image* circle = node.outerCircle.Get()) circle->color = i == numDaily ? nextUpColor : engine::Color::white();
        if (engine::Text* text = node.dayText.Get()) text->color = kOpenText;
    }
    // A gift-button view leaves the button non-interactable; a real offer must be claimable.
    SetButton(dailyButton.Get(), true);
    // The slider rests on the last claimed node, one before today's; Update's run starts from the
    // same value.
    if (engine::Slider* slider = dailySlider.Get()) slider->SetValue(static_cast<float>(numDaily - 1));
    // Drops a claim animation still running, so its reward is not granted for the newly set day.
    played = false;
}

// Here played means that the run is in progress, not that it is over. Further calls during the run
// are ignored, so they cannot restart the timer.
void DailyIndicator::PlayAnim() {
    if (played) return;
    played = true;
    playTimer = 0.f;
}

void DailyIndicator::Update() {
    if (!played) return;
    if (playTimer < kClaimEnd) {
        // The timer gains 2 a second, so it reaches 0.75 after about 0.375 s. For day 2 the slider
        // moves from 1 to about 1.75.
        playTimer += 2.f * engine::Time::deltaTime();
        if (engine::Slider* slider = dailySlider.Get())
            slider->SetValue(engine::Mathf::Lerp(static_cast<float>(numDaily - 1), static_cast<float>(numDaily), playTimer));
        return;
    }
    playTimer = 1.f;
    if (Node* today = NodeAt(numDaily)) {
        if (engine::Animator* spark = sparkObject.Get()) {
            // The spark is moved onto today's circle before it is triggered, so it plays at the
            // node being claimed.
            if (const engine::Image* circle = today->outerCircle.Get())
                spark->transform().SetPosition(circle->transform().position());
            spark->SetTrigger("Spark");
        }
        MarkOwned(*today);
    }
    Reward();
    // Ends the run; left set, the next Update would grant the reward again.
    played = false;
}

void DailyIndicator::TrackFirstDay() {
    // Day 0 comes round again each time the prize number wraps, but the flag set below lets the
    // tutorial values move at most once. The quit-pause time is rewritten on each call.
    if (engine::Prefs::GetInt("dialogs", 0) == 10 && engine::Prefs::GetString("tutorialTracking", "false") == "false") {
        engine::Prefs::SetInt("dialogs", 11);
        engine::Prefs::SetInt("stepTutorial", 13);
        engine::Log::Warning("stepTutorial " + std::to_string(engine::Prefs::GetInt("stepTutorial", 0)));
    }
    engine::Prefs::SetString("tutorialTracking", "true");
    engine::Prefs::SetString("ApplicationQuitPause", engine::Clock::Now().Format(kQuitPauseFormat));
}

void DailyIndicator::Reward() {
    GameManager* gm = GameManager::instance;
    if (numDaily == 0) TrackFirstDay();

    if (numDaily >= 0 && numDaily < kDays) {
        const Prize prize = kPrizes[static_cast<std::size_t>(numDaily)];
        const Node* today = NodeAt(numDaily);
        const engine::Image* circle = today ? today->outerCircle.Get() : nullptr;
        // The flying icons start from today's circle, or from this object when the node or its
        // circle is missing.
        const engine::Vector3 at = circle ? circle->transform().position() : transform().position();
        const Item* item = NibuItemData::GetItem(prize.item);
        for (int i = 0; i < prize.count; ++i) {
            // The inventory is filled before the checks for the icon, so the player gets the item
            // even when nothing can fly.
            SaveManager::AddInventoryItem(prize.item);
            if (gm == nullptr || item == nullptr) continue;
            // Several icons are spread over three offsets, used in turn: the fourth takes the
            // first again. A single prize flies from the centre.
            const engine::Vector3 offset =
                prize.count > 1 ? kSeventhDayOffsets[static_cast<std::size_t>(i % 3)] : engine::Vector3{};
            gm->SpawnItem(item->icon(), at + offset);
        }
        if (item == nullptr)
            engine::Log::Error("DailyIndicator: the prize of day " + std::to_string(numDaily + 1) + " (item " +
                               std::to_string(prize.item) + ") is not in the catalogue; nothing flies");
    } else {
        engine::Log::Warning("DailyIndicator at " + gameObject().Path() + ": day " + std::to_string(numDaily) +
                             " is outside 0.." + std::to_string(kDays - 1) + "; no prize");
    }

    // Disabled until the next Preset, so the same day cannot be claimed again from this button.
    SetButton(dailyButton.Get(), false);
    StartRoutine(DelayClose());
    GameManager::Save& save = SaveManager::save;
    save.GameStartTime = GameManager::CurrentTime();
    // Derived from the time just set; the two fields describe one moment and must change together.
    save.gameStartOA = save.GameStartTime.ToOADateFloat();
    // Moves to the next day's prize; after kDays - 1 the cycle starts again at 0.
    save.dailyPrizeNum = save.dailyPrizeNum < kDays - 1 ? save.dailyPrizeNum + 1 : 0;
    if (gm)
        gm->DelaySave();
    else
        engine::Log::Warning("DailyIndicator: no game manager; the claim is saved with the next save");
}

engine::Routine DailyIndicator::DelayClose() {
    co_await engine::Wait(0.5f);
    // Fetched after the wait, since the manager or its popup may have gone in that half second.
    GameManager* gm = GameManager::instance;
    if (DailyPopUp* popup = gm ? gm->_dailyPopUpAnim.Get() : nullptr) popup->SetBool("DailyPopIndisplay", false);
    co_await engine::Wait(0.5f);
}

void DailyIndicator::ShowDairyGift() {
    GameManager* gm = GameManager::instance;
    DailyPopUp* popup = gm ? gm->_dailyPopUpAnim.Get() : nullptr;
    // An active popup makes this call a close: the button is made interactable again and the popup
    // is switched off at once, without the delayed close a claim uses.
    if (popup && popup->gameObject().activeSelf()) {
        if (engine::Button* button = dailyButton.Get()) button->interactable = true;
        popup->gameObject().SetActive(false);
        return;
    }
    if (gm == nullptr) {
        engine::Log::Warning("DailyIndicator: ShowDairyGift without a game manager; nothing shows");
        return;
    }
    gm->DailyPrizePopUp();
    // The popup is only being viewed, so its button must not start a claim; closing it here or a
    // later Preset lifts this.
    if (engine::Button* button = dailyButton.Get()) button->interactable = false;
}
