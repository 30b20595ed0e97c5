#pragma once
// Test fixture for engine-level tests: the shared game set-up (tests/support/GameFixture.h) with
// an empty call record before and after each test, and helpers to build small worlds, run frames
// and record callback order.

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "support/GameFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {

/// The shared list recording behaviours append "Name.Callback" to.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

/// Records every lifecycle callback (not FixedUpdate unless asked) as "ObjectName.Callback".
class Recording : public engine::Behaviour {
  public:
    bool recordUpdates = true; ///< Update and LateUpdate too
    int value = 0;             ///< a field the content loader would set; Awake reads it
    std::function<void(Recording&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override {
        if (recordUpdates)
            Note("Update", onUpdate);
        else if (onUpdate)
            onUpdate(*this);
    }
    void LateUpdate() override {
        if (recordUpdates) Note("LateUpdate", nullptr);
    }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { Calls().push_back(name() + (paused ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { Calls().push_back(name() + ".Quit"); }

  private:
    void Note(const char* what, const std::function<void(Recording&)>& then) {
        Calls().push_back(name() + "." + what);
        if (then) then(*this);
    }
};

class EngineFixture : public gametest::GameFixture {
  protected:
    explicit EngineFixture(gametest::GameSetup setup = {}) : GameFixture(std::move(setup)) {}

    void SetUp() override { Calls().clear(); }
    void TearDown() override {
        GameFixture::TearDown();
        Calls().clear();
    }

    static engine::GameObject& Make(const std::string& name, engine::GameObject* parent = nullptr, bool active = true) {
        engine::GameObject& go = engine::GameObject::Create(name, parent);
        if (!active) go.SetActive(false);
        return go;
    }
    /// An object with a Recording behaviour.
    static Recording& MakeRecording(const std::string& name, engine::GameObject* parent = nullptr) {
        return *Make(name, parent).AddComponent<Recording>();
    }
    static void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Tick(dt);
    }
    /// The recorded calls so far, and a fresh list.
    static std::vector<std::string> TakeCalls() {
        std::vector<std::string> out;
        out.swap(Calls());
        return out;
    }

    /// A scene source from a function, over the given scene names.
    static void UseScenes(std::vector<std::string> names, engine::FunctionSceneSource::BuildFn build) {
        engine::SceneManager::SetSource(std::make_shared<engine::FunctionSceneSource>(std::move(names), std::move(build)));
    }
};

} // namespace enginetest
