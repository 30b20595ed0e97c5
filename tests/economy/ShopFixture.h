#pragma once
// The shops' shared start, on the common game set-up (tests/support/GameFixture.h): a manual clock
// at 06:00 UTC on 2026-03-01, the sample content's item catalogue, and a fresh save record with an
// empty inventory grid. Shop pages and popups are built in code by each test file.

#include "core/GameManagerSave.h"
#include "core/NibuItemData.h"
#include "core/SaveManager.h"
#include "platform/Resources.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace shoptest {

constexpr int kSeeds = 1;    // usable, price 20
constexpr int kApple = 2;    // food, price 15
constexpr int kEmptyCan = 4; // garbage, price 1
constexpr int kCan = 5;      // key item, price 80

class ShopFixture : public gametest::GameFixture {
  protected:
    ShopFixture() : GameFixture(gametest::GameSetup{.clock = gametest::LocalTime(2026, 3, 1, 6, 0), .timeZone = "UTC"}) {}

    void SetUp() override {
        engine::Resources::SetContentDir(NIBU_CONTENT_DIR);
        engine::Resources::LoadDataAssets(nullptr);
        ASSERT_NE(NibuItemData::Instance(), nullptr);
        SaveManager::save = GameManager::Save{};
        SaveManager::save.inventoryItems.emplace();
    }
};

} // namespace shoptest
