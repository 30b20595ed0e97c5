#pragma once
// A small live game state for the friendship cache and the custom conditions, on the shared game
// set-up (tests/support/GameFixture.h): a data folder of the test's own (preferences), a content
// folder holding only an item catalogue ("Item 0" .. "Item 405", items 7 and 8 food), a manual
// clock at midnight on Sunday 2026-12-27, a fresh save record, and a game manager made on an
// inactive object so its creation steps do not run.

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/GameObject.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace friendshiptest {

using Characters = GameManager::Characters;

constexpr int kCatalogueSize = 406;
constexpr int kFoodA = 7;
constexpr int kFoodB = 8;

inline std::string ItemName(int num) {
    return "Item " + std::to_string(num);
}

class GameStateTest : public gametest::GameFixture {
  protected:
    GameStateTest() : GameFixture({.clock = Midnight(), .content = gametest::Content::Own}) {}

    void SetUp() override {
        // Written as text: the item names need no escaping, and the fixture's includers stay off the JSON library.
        std::string items;
        for (int i = 0; i < kCatalogueSize; ++i) {
            if (i > 0) items += ',';
            items += R"({"name":{"EN":")" + ItemName(i) + R"("},"food":)" + (i == kFoodA || i == kFoodB ? "true" : "false") + "}";
        }
        WriteContent("resources/Data/NibuItemData.json", R"({"type":"NibuItemData","fields":{"items":[)" + items + "]}}");
        Fresh();
    }

    /// A clean engine, preferences, clock and save record over the same folders.
    void Fresh() {
        Restore();
        SaveManager::save = GameManager::Save{};
    }

    static engine::DateTime Midnight() { return engine::DateTime(2026, 12, 27, 0, 0, 0, engine::DateTimeKind::Local); }

    /// A game manager with these cache entries, made the live one without running its creation.
    static GameManager& MakeGameManager(std::vector<Characters> characters = {}) {
        engine::GameObject& go = engine::GameObject::Create("GameManager");
        go.SetActive(false);
        GameManager* gm = go.AddComponent<GameManager>();
        gm->_Characters = std::move(characters);
        GameManager::instance.Claim(gm);
        return *gm;
    }

    static Characters Character(std::string name, int level) {
        Characters c;
        c.name = std::move(name);
        c.friendShiplevel = level;
        return c;
    }

    /// One more slot of catalogue item `num` in the live inventory.
    static void Own(int num, int quantity = 1) {
        auto& slots = SaveManager::save.inventoryItems;
        if (!slots) slots.emplace();
        slots->push_back(GameManager::InventoryItem{ItemName(num), quantity});
    }
};

} // namespace friendshiptest
