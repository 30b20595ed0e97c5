#pragma once
// A small main scene for the activity scheduler: a camera with borders for three spots (home in the
// main scene, two location scenes loaded additively), the fade overlay, and a game manager whose
// table has an entry for every activity number the scheduler treats specially. Every entry starts
// as a filler at home that is never drawn, with a live object made in code, so showing it needs no
// template. The clock is manual (tests/support/GameFixture.h sets it up with a data folder of the
// test's own); the item catalogue comes from the sample content.

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Camera.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "story/DiaryPage.h"
#include "support/GameFixture.h"
#include "support/PastTheTutorial.h"
#include "ui/Blackout.h"
#include "ui/CameraManager.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace schedtest {

namespace fs = std::filesystem;
using Activity = GameManager::Activity;
using SubLocation = GameManager::SubLocation;

/// Numbers up to 260 mean something to the scheduler (queue mappings), so the table reaches it.
constexpr int kTableSize = 261;
constexpr const char* kCampScene = "ForestCamp";
constexpr const char* kCityScene = "CityHub";

class SchedulerFixture : public gametest::GameFixture {
  protected:
    SchedulerFixture() : GameFixture({.clock = gametest::LocalTime(2026, 6, 15, 10, 0)}) {}

    static void At(int year, int month, int day, int hour, int minute, int second = 0) {
        engine::Clock::SetManual(engine::DateTime(year, month, day, hour, minute, second, engine::DateTimeKind::Local));
    }
    static engine::DateTime Now() { return engine::Clock::Now(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Tick(1.f / 60.f);
    }
    /// The frames a plain fade (0.5 s) takes, and one to spare.
    static constexpr int kFadeFrames = 31;

    /// Location scenes made in code; `extra` adds objects to each as it is built.
    static void UseLocationScenes(std::function<void(const std::string&)> extra = {}) {
        engine::SceneManager::SetSource(std::make_shared<engine::FunctionSceneSource>(
            std::vector<std::string>{kCampScene, kCityScene}, [extra](const std::string& name, engine::Scene&, std::string&) {
                engine::GameObject::Create(name + "Root");
                if (extra) extra(name);
                return true;
            }));
    }

    /// The main scene, awake and past its first frame (which ran the checks and showed activity 0).
    /// `beforeAwake` may change the table and add objects; entries without a live object get one.
    GameManager& Build(const std::function<void(GameManager&)>& beforeAwake = {}) {
        engine::Resources::SetContentDir(gametest::SampleContentDir()); // the item catalogue
        {
            engine::ConstructionScope scope;
            engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
            cameraObject.tag = "MainCamera";
            auto* view = cameraObject.AddComponent<engine::Camera>();
            camera_ = cameraObject.AddComponent<CameraManager>();
            camera_->thisCam = view;
            camera_->borders = {
                Borders("NibuTrails", SubLocation::MushroomVillage_Home, false),
                Borders(kCampScene, SubLocation::Forest_Camp, true),
                Borders(kCityScene, SubLocation::GreatCity_CityHub, true),
            };
            fade_ = engine::GameObject::Create("Blackout").AddComponent<Blackout>();

            engine::GameObject& managerObject = engine::GameObject::Create("GameManager");
            gm_ = managerObject.AddComponent<GameManager>();
            gm_->cameraManager = camera_;
            gm_->blackout = fade_;
            gm_->nightMat.path = "Materials/NightSprites";
            for (int i = 0; i < kTableSize; ++i)
                gm_->activities.push_back(Filler(i));
            gm_->activities[0].activityName = "Idle";
            if (beforeAwake) beforeAwake(*gm_);

            engine::GameObject& liveRoot = engine::GameObject::Create("Activities");
            for (Activity& entry : gm_->activities) {
                if (entry._activities) continue;
                engine::GameObject& live = engine::GameObject::Create(entry.activityName, &liveRoot);
                live.SetActive(false);
                entry._activities = &live;
            }
        }
        // Awake made a new game; the tests start from a quiet activity at home, tutorial step 4
        // (nothing reaches storage, no daily prize), with the new game's greeting routine undone.
        gametest::UndoNewGameTutorial(*gm_);
        GameManager::Save& save = SaveManager::save;
        save.currentActivity = 0;
        save.NextActivity = 0;
        save.tutorialProgress = 4;
        save.location = GameManager::Location::MushroomVillage;
        save.activityStartTime = Now();
        gm_->SetTravelTime(-1);
        Frames(1);
        // The screen stands black, as between a fade-out and its fade-in: SetActivity shows at
        // once. Tests of a fade-in wait FadeFrames for it.
        fade_->fadeStatus = Blackout::FadeStatus::Black;
        events_.clear();
        return *gm_;
    }

    /// A fresh engine and main scene (for table cases that need a clean world).
    GameManager& Rebuild(const std::function<void(GameManager&)>& beforeAwake = {}) {
        engine::Engine::Reset();
        return Build(beforeAwake);
    }

    /// A timed entry at home that the draw may take.
    static void MakeDrawable(Activity& a, int minutes = 60) {
        a.nonrollable = false;
        a._activitiesTime = minutes;
    }

    /// Records "start N" and "end N" for the entry's events into events_.
    void Watch(int number) {
        Activity& a = gm_->activities[static_cast<std::size_t>(number)];
        a.onStartEvent.AddListener([this, number] { events_.push_back("start " + std::to_string(number)); });
        a.onEndEvent.AddListener([this, number] { events_.push_back("end " + std::to_string(number)); });
    }

    /// Makes `number` current, started `minutesAgo` before now, with `queued` waiting.
    static void Current(int number, double minutesAgo, int queued = 0) {
        SaveManager::save.currentActivity = number;
        SaveManager::save.activityStartTime = Now().AddMinutes(-minutesAgo);
        SaveManager::save.NextActivity = queued;
    }

    GameManager& gm() { return *gm_; }
    CameraManager& camera() { return *camera_; }
    Blackout& fade() { return *fade_; }
    engine::GameObject* LiveObject(int number) { return gm_->activities[static_cast<std::size_t>(number)]._activities.Get(); }

    std::vector<std::string> events_;

  private:
    static CameraManager::LocationBorders Borders(const char* scene, SubLocation at, bool extraScene) {
        CameraManager::LocationBorders b;
        b.sceneName = scene;
        b.subLocation = at;
        b.minX = -10.f;
        b.maxX = 10.f;
        b.extraScene = extraScene;
        return b;
    }
    static Activity Filler(int number) {
        Activity a;
        a.activityName = "Filler" + std::to_string(number);
        a.location = SubLocation::MushroomVillage_Home;
        a.mainLocation = GameManager::Location::MushroomVillage;
        a._activitiesTime = -1;
        a.nonrollable = true;
        return a;
    }

    GameManager* gm_ = nullptr;
    CameraManager* camera_ = nullptr;
    Blackout* fade_ = nullptr;
};

} // namespace schedtest
