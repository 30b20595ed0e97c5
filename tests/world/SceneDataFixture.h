#pragma once
// Small worlds for the scene registry tests: registries in scenes of their own, markers and pages
// under them, a game manager that is never woken (its table and camera borders set by hand), and
// an item catalogue large enough for the item numbers scene events use. The clock stands at
// 14:37 on 5 March 2026 (tests/support/GameFixture.h sets it, with a data folder of the test's own).

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "support/GameFixture.h"
#include "support/RecordingDoubles.h"
#include "ui/CameraManager.h"
#include "ui/UIIndicator.h"
#include "ui/UIPage.h"
#include "world/CubicleSleepTime.h"
#include "world/SceneData.h"
#include "world/SubsceneData.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace scenetest {

inline engine::DateTime At(int hour, int minute) {
    return engine::DateTime(2026, 3, 5, hour, minute, 0, 0, engine::DateTimeKind::Local);
}

class SceneDataFixture : public gametest::GameFixture {
  protected:
    SceneDataFixture() : GameFixture({.clock = At(14, 37)}) {}

    void SetUp() override { SaveManager::save.tutorialProgress = 5; }

    /// A registry on a root of the scene of that name (made when not loaded).
    static SceneData& MakeRegistry(const std::string& scene, bool subscene = false) {
        engine::Scene s = engine::SceneManager::GetSceneByName(scene);
        if (!s.isLoaded()) s = engine::SceneManager::CreateScene(scene);
        engine::GameObject& go = engine::GameObject::Create("SceneData", s);
        SceneData* registry = subscene ? go.AddComponent<SubsceneData>() : go.AddComponent<SceneData>();
        registry->sceneName = scene;
        return *registry;
    }
    static SubsceneData& MakeSubscene(const std::string& scene) { return static_cast<SubsceneData&>(MakeRegistry(scene, true)); }
    /// A marker that counts the registry's calls.
    static doubles::RecordingIndicator& AddIndicator(SceneData& registry, const std::string& name = "Marker") {
        auto& marker = *engine::GameObject::Create(name, &registry.gameObject()).AddComponent<doubles::RecordingIndicator>();
        registry.uiIndicators.emplace_back(marker);
        return marker;
    }
    static UIPage& AddPage(SceneData& registry, bool forceCloseOnFocus, const std::string& name = "Page") {
        UIPage& page = *engine::GameObject::Create(name, &registry.gameObject()).AddComponent<UIPage>();
        page.forceCloseOnFocus = forceCloseOnFocus;
        page.Open();
        registry.extraPages.emplace_back(page);
        return page;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Tick(0.02f);
    }
    /// A scene source building each named scene as one root object named after it.
    static void UseScenes(std::vector<std::string> names) {
        engine::SceneManager::SetSource(std::make_shared<engine::FunctionSceneSource>(
            std::move(names), [](const std::string& name, engine::Scene&, std::string&) {
                engine::GameObject::Create(name + "Root");
                return true;
            }));
    }
    /// Runs the registry's set-up pass hosted on itself, frame by frame until it ends.
    static void RunSetTime(SceneData& registry, int maxFrames = 200) {
        const engine::RoutineHandle pass = registry.StartRoutine(registry.SetTime());
        for (int i = 0; i < maxFrames && pass.IsRunning(); ++i)
            Frames(1);
        ASSERT_FALSE(pass.IsRunning()) << "the pass did not end";
    }
    /// The outcome a pure chance roll of index `index` must have.
    static bool PredictedByChance(const CubicleSleepTime& s, int index) {
        engine::Random::InitState(CubicleSleepTime::SeedAt(s.Seed(), index));
        return engine::Random::Range(0.f, 100.f) <= static_cast<float>(s.percentage);
    }

    /// A game manager that never wakes (so it loads no save) but is the instance, with `count`
    /// activities that each already have a live object and a camera whose borders cover them.
    static GameManager& MakeManager(int count) {
        engine::GameObject& holder = engine::GameObject::Create("Managers");
        holder.SetActive(false);
        GameManager& gm = *engine::GameObject::Create("GameManager", &holder).AddComponent<GameManager>();
        CameraManager& camera = *engine::GameObject::Create("Main Camera", &holder).AddComponent<CameraManager>();
        camera.borders.push_back(CameraManager::LocationBorders{"Village", GameManager::SubLocation::None, -5.f, 5.f});
        gm.cameraManager = camera;
        for (int i = 0; i < count; ++i) {
            GameManager::Activity activity;
            activity.activityName = "Activity" + std::to_string(i);
            activity._activities = engine::GameObject::Create(activity.activityName, &holder);
            gm.activities.push_back(std::move(activity));
        }
        GameManager::instance.Claim(&gm);
        return gm;
    }

    /// Installs a catalogue of `count` items named "Item N" as the content folder's.
    void UseCatalogue(int count) {
        std::string items = R"({"name": {"EN": "No Item"}})";
        for (int i = 1; i < count; ++i)
            items += R"(, {"name": {"EN": "Item )" + std::to_string(i) + R"("}})";
        WriteContent("resources/Data/Items.json", R"({"type": "NibuItemData", "fields": {"items": [)" + items + "]}}");
        engine::Resources::SetContentDir(ContentDir());
    }
};

} // namespace scenetest
