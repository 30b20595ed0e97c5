#include "core/GameManagerSave.h"

#include "core/ActivityNumbers.h"

#include <utility>
#include <vector>

GameManager::Save GameManager::Save::NewGame(engine::DateTime now) {
    Save s;
    // The crop starts ready and the daily prize is due at once; no OA mirror is set here, the
    // owners of these dates and the first save write them.
    s.CarrotStartTime = now.AddHours(-24);
    s.ShopStartTime = now;
    s.GameStartTime = now.AddHours(-48);
    s.AwayTime = now;
    s.location = Location::MushroomVillage;
    s.currentActivity = ActivityNumbers::kFirst;
    s.NextActivity = ActivityNumbers::kFirst;
    s.carrots = 500;
    s.notification = true;
    s.volumn = 0.5f;
    s.sfx = 0.5f;
    s.happiness = 100;
    s.hunger = 100;
    s.inventoryItems.emplace();
    s.gachaCollected.emplace();
    s.language = LocalisationHelper::Language::EN;
    s.tutorialProgress = 0;

    ShopUIPage::ShopSave shop;
    shop.shopName = "Zuvi's Shop";
    shop.shopItems = std::vector<int>{1, 5, 6};
    shop.itemBought = std::vector<bool>(3, false);
    shop.SetLastRolled(now);
    s.shopSaveStates.emplace();
    s.shopSaveStates->push_back(std::move(shop));

    s.carrotTime = 5;
    s.fishSave.emplace();
    s.charSave.emplace();
    return s;
}
