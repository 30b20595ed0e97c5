/*
 * Settles the monthly card and the starter item when the main scene starts. Start first calls
 * checkMoonCard, which either grants a pending card at once or asks NetworkTime for the date;
 * OnNetworkDate later dates a new card or removes an expired one. The card's state lives in
 * SaveManager::save, and GameManager makes the grants and removals.
 */
#include "services/publisher/Launch.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/NetworkTime.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Format.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "services/publisher/Tools.h"

namespace Zelvar {

NIBU_COMPONENT(Launch);

void Launch::Awake() {
    // Made in Awake so that the check in Start already has a clock to ask.
    networkTime = engine::Ref<NetworkTime>(gameObject().AddComponent<NetworkTime>());
}

void Launch::Start() {
    checkMoonCard();
    // Runs before the network answer: the item is granted whatever the card's fate.
    if (!SaveManager::HasInventoryItem(kStarterItem)) {
        if (GameManager* manager = GameManager::instance)
            manager->AddItemSingleInstance(kStarterItem);
        else
            engine::Log::Error("Launch '" + gameObject().Path() + "': no GameManager to grant item 137");
    }
}

void Launch::checkMoonCard() {
    GameManager* manager = GameManager::instance;
    if (!manager) {
        engine::Log::Error("Launch '" + gameObject().Path() + "': no GameManager; the moon card is not checked");
        return;
    }
    // A stored 1 is a pending grant. It is reset to 0 after the grant so the next start does not
    // repeat it, and the return skips the network check for this start.
    if (engine::Prefs::GetInt(kSubscriptionPref, 0) == 1) {
        manager->AddMoonCard();
        engine::Prefs::SetInt(kSubscriptionPref, 0);
        return;
    }
    if (SaveManager::save.vipCard != 1) return;
    NetworkTime* clock = networkTime.Get();
    if (!clock) return;
    // On an error the card keeps its state, because only OnNetworkDate changes it.
    clock->getNetworkTime(
        *this, [this](engine::DateTime now) { OnNetworkDate(now); },
        [](std::string error) { engine::Log::Error("getTime getNetworkTime:" + error); });
}

void Launch::OnNetworkDate(engine::DateTime now) {
    GameManager::Save& save = SaveManager::save;
    // A card runs one month from vipDateTime, so the start is set n - 1 months ahead to give n
    // months in all. With vipMonthLocal 3, the start is now plus 2 months and the end now plus 3.
    if (save.vipMonthLocal != 0) {
        const std::optional<engine::DateTime> start = now.TryAddMonths(save.vipMonthLocal - 1);
        const std::optional<double> oa = start ? start->TryToOADate() : std::nullopt;
        // The date is read back from the float so that both saved forms agree. Near day 45000 a
        // float moves in steps of 1/256 day, about 5.6 minutes.
        const std::optional<engine::DateTime> narrowed =
            oa ? engine::DateTime::TryFromOADateFloat(static_cast<float>(*oa)) : std::nullopt;
        if (!narrowed) {
            engine::Log::Error("Launch: the card month " + std::to_string(save.vipMonthLocal) +
                               " months from the network date is out of range; the card is left as it is");
            return;
        }
        save.vipDateTimeOA = static_cast<float>(*oa);
        save.vipDateTime = *narrowed;
        engine::Log::Error("add vipCard " + engine::StringFormat("{0}", {save.vipDateTimeOA}));
        // Cleared so that a later start tests the expiry instead of dating the card again.
        save.vipMonthLocal = 0;
        if (GameManager* manager = GameManager::instance) manager->DelaySave();
        return;
    }
    const std::optional<engine::DateTime> end = save.vipDateTime.TryAddMonths(1);
    // The comparison is strict, so a card is kept at the very timestamp of its end; it is also
    // kept when the end date cannot be computed.
    if (end && Tools::getTimeStamp(now) > Tools::getTimeStamp(*end)) {
        if (GameManager* manager = GameManager::instance) manager->RemoveMoonCard();
    }
}

} // namespace Zelvar
