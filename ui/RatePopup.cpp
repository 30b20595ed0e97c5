/*
 * Builds the listing address from a project setting, and either opens it or postpones the reminder
 * in the save.
 */
#include "ui/RatePopup.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/Project.h"

NIBU_COMPONENT(RatePopup);

std::string RatePopup::ListingUrl() {
    std::string host = engine::Project::Current().SettingString("/storeWebHost", kDefaultStoreHost);
    // kListingPath begins with a slash, so trailing ones are dropped from the host.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host + kListingPath + "?id=" + kPackageId;
}

void RatePopup::RateApp() {
    engine::Device::OpenURL(ListingUrl());
}

void RatePopup::RateLater() {
    GameManager::Save& save = SaveManager::save;
    save.reviewed = false;
    // Counted from the stored day: 5 becomes 8.
    save.dayToReview += kLaterDays;
    if (GameManager* gm = GameManager::instance) gm->DelaySave();
    Close();
}
