/*
 * Decides where a tapped travel arrow leads and puts the arrow on its view edge. A tap runs the
 * bound event, then Travel, which walks travelConditions in order and hands the first viable
 * activity to the game manager; TravelTarget makes the same walk without acting. Both can ask
 * UIController whether a page or popup is up, and Snap works through the icon's UIWorldItem.
 */
#include "ui/TravelIcon.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "ui/UIController.h"
#include "ui/UIWorldItem.h"

#include <stdexcept>

NIBU_COMPONENT(TravelIcon);

namespace {

constexpr float kFreeViewMargin = 0.36f;

bool UIUp() {
    const UIController* ui = UIController::instance;
    return ui && ui->UIActive();
}

} // namespace

bool TravelIcon::TravelCondition::Viable() const {
    if (alwaysViable) return true;
    // An empty list passes without a check, so an entry with only a cycle set depends on the time
    // of day alone.
    if (!conditions.empty() && !CustomDialogueCondition::CheckAll(conditions)) return false;
    if (cycle == GameManager::Cycle::AllDay) return true;
    const GameManager* gm = GameManager::instance;
    return gm && gm->_cycle == cycle;
}

void TravelIcon::SetEvent(const engine::Event& onClick) {
    // Every load replaces the listener, so however often the arrow was bound a tap travels once.
    SetEvent([this, onClick] {
        onClick.Invoke();
        Travel();
    });
}

int TravelIcon::TravelTarget(bool ignoreUI) const {
    if (!ignoreUI && UIUp()) return -1;
    for (const TravelCondition& entry : travelConditions)
        if (entry.Viable()) return entry.activity;
    return -1;
}

void TravelIcon::Travel() {
    // Counted before the UI check, so a blocked tap raises it too.
    ++switchTimes;
    engine::Log::Info("插屏计数：" + std::to_string(switchTimes));
    if (UIUp()) {
        engine::Log::Info("go back");
        return;
    }
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    for (const TravelCondition& entry : travelConditions) {
        if (!entry.Viable()) continue;
        gm->SetActivity(entry.activity, false, true);
        return;
    }
}

void TravelIcon::Snap() {
    if (!SnapActive()) return;
    UIWorldItem* item = GetUIWorldItem();
    if (!item) {
        engine::Log::Error("TravelIcon '" + gameObject().Path() + "' has no UIWorldItem to snap");
        return;
    }
    try {
        // SnapEdgeX throws before anything is assigned, so on failure both the position and the
        // angle keep their old values.
        item->worldPos.x = SnapEdgeX(snapSettings, static_cast<int>(location), kFreeViewMargin, item->worldPos.x);
    } catch (const std::runtime_error& error) {
        engine::Log::Error("TravelIcon '" + gameObject().Path() + "' at " + std::string(engine::EnumName(location)) + ": " +
                           error.what() + "; the arrow stays where it is");
        return;
    }
    SetAngle(snapSettings == SnapToEdges::LEFT ? 0.f : 180.f);
    item->UpdatePosition();
}
