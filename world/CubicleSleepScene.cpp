#include "world/CubicleSleepScene.h"

#include "core/GameManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "world/SceneData.h"
#include "world/SleepTimeModifier.h"

NIBU_COMPONENT(CubicleSleepScene);

namespace {

/// Clears the loading mark however the load routine ends: a routine stopped with its host would
/// otherwise leave every later show returning at once.
struct LoadingMark {
    explicit LoadingMark(bool& mark) : mark_(mark) { mark_ = true; }
    ~LoadingMark() { mark_ = false; }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

  private:
    bool& mark_;
};

} // namespace

engine::Routine CubicleSleepScene::Active() {
    engine::Log::Info("loading" + name());
    const engine::Scene loaded = engine::SceneManager::GetSceneByName(sceneName);
    if (loaded.isLoaded()) {
        if (GameManager* gm = GameManager::instance)
            gm->OnLoadedExtraScene(loaded, engine::LoadSceneMode::Additive);
        else
            engine::Log::Warning("CubicleSleepScene '" + gameObject().Path() + "': '" + sceneName +
                                 "' is loaded but there is no game manager to register it");
        co_return;
    }
    if (loadingScene) co_return;
    co_await LoadScene();
}

engine::Routine CubicleSleepScene::Inactive() {
    if (!engine::SceneManager::IsSceneLoaded(sceneName)) co_return;
    co_await UnloadScene();
}

engine::Routine CubicleSleepScene::LoadScene() {
    const LoadingMark mark(loadingScene);
    async = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
    // Held by value: an unload started meanwhile replaces the member.
    const std::shared_ptr<engine::AsyncOperation> operation = async;
    if (!operation) co_return;
    operation->priority = engine::ThreadPriority::Low;
    while (!operation->isDone())
        co_await engine::NextFrame();
}

engine::Routine CubicleSleepScene::UnloadScene() {
    // Before the unload, so the subscene's world icons go back to their pools while they exist.
    if (SceneData* current = SceneData::currentScene.Get()) current->RemoveSubscene(sceneName);
    async = engine::SceneManager::UnloadSceneAsync(sceneName);
    const std::shared_ptr<engine::AsyncOperation> operation = async;
    if (!operation) co_return;
    operation->priority = engine::ThreadPriority::Low;
    while (!operation->isDone())
        co_await engine::NextFrame();
}
