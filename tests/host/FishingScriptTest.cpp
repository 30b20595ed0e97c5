// Fishing through the host on the sample content: the fishing script (a first catch recorded and
// announced, a second one only landed, the book's entries), and the book's data against the
// spots' own tables.

#include "world/outings/FishingScript.h"

#include "core/NibuItemData.h"
#include "host/Host.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"
#include "world/outings/FishingDiary.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

class FishingScriptTest : public gametest::GameFixture {};

TEST_F(FishingScriptTest, TheSampleScriptPasses) {
    const auto run = gametest::RunScript(
        {.script = gametest::SampleScript("fishing.nibu"), .data = TempDir() / "player", .clock = "2026-03-01T12:00:00"});
    EXPECT_EQ(run.status, host::Host::kExitOk) << run.out << run.err;
    EXPECT_NE(run.out.find(" passed, 0 failed\n"), std::string::npos) << run.out;
}

// The book's list is authored from the fishing activities' spots: lake, ice hole (the mountain's),
// bridge, pier. It must match what PullFishData makes of them now.
TEST_F(FishingScriptTest, TheBookListsTheSpotsTablesInOrder) {
    engine::Resources::SetContentDir(gametest::SampleContentDir());
    std::vector<engine::Ref<engine::GameObject>> made;
    FishingDiary& puller = *engine::GameObject::Create("Puller").AddComponent<FishingDiary>();
    for (const char* activity : {"Fishing at the lake", "Ice fishing", "Fishing off the town bridge", "Fishing at the pier"}) {
        engine::Ref<engine::GameObject> spot = engine::Instantiate(engine::Template{std::string("NibuActivities/") + activity});
        ASSERT_TRUE(spot) << activity;
        auto* script = spot->GetComponentInChildren<FishingScript>(true);
        ASSERT_NE(script, nullptr) << activity;
        // Every rarity and garbage on every spot.
        std::set<FishingScript::Fishes::Rarity> rarities;
        for (const auto& row : script->_fishes)
            rarities.insert(row.GetRarity());
        EXPECT_EQ(rarities.size(), 5u) << activity;
        puller.fishingScripts.emplace_back(script);
        made.push_back(spot);
    }
    puller.PullFishData();

    const std::string scene = gametest::ReadBytes(gametest::SampleContentDir() / "scenes" / "NibuTrails.json");
    const nlohmann::json json = nlohmann::json::parse(scene);
    const nlohmann::json* authored = nullptr;
    for (const auto& root : json["objects"])
        if (root["name"] == "FishingDiary") authored = &root["components"][0]["fields"]["data"];
    ASSERT_NE(authored, nullptr);
    ASSERT_EQ(authored->size(), puller.data.size());
    for (std::size_t i = 0; i < puller.data.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& a = (*authored)[i];
        EXPECT_EQ(a["fishName"], puller.data[i].fishName);
        EXPECT_EQ(a["location"], std::string(engine::EnumName(puller.data[i].location)));
        ASSERT_EQ(a["timings"].size(), puller.data[i].timings.size());
        for (std::size_t t = 0; t < puller.data[i].timings.size(); ++t) {
            EXPECT_EQ(a["timings"][t]["StartHour"], puller.data[i].timings[t].StartHour);
            EXPECT_EQ(a["timings"][t]["EndHour"], puller.data[i].timings[t].EndHour);
        }
    }
}

} // namespace
