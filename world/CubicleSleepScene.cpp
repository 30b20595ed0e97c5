#include "world/CubicleSleepScene.h"

#include "core/GameManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "world/SceneData.h"
#include "world/SleepTimeModifier.h"
#include "world/SubsceneData.h"

NIBU_COMPONENT(CubicleSleepScene);

namespace {

/// Clears the loading mark however the load routine ends: a routine stopped with its host would
/// otherwise leave every later show returning at once. The routine runs on the game manager, so the
/// sleep scene itself may be gone by then (its own scene unloaded meanwhile).
struct LoadingMark {
    explicit LoadingMark(CubicleSleepScene& owner) : owner_(&owner) { owner.loadingScene = true; }
    ~LoadingMark() {
        if (CubicleSleepScene* owner = owner_.Get()) owner->loadingScene = false;
    }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

  private:
    engine::Ref<CubicleSleepScene> owner_;
};

} // namespace

engine::Routine CubicleSleepScene::Active() {
    engine::Log::Info("loading" + name());
    const engine::Scene loaded = engine::SceneManager::GetSceneByName(sceneName);
    if (loaded.isLoaded()) {
        if (!dynamic_cast<SubsceneData*>(SceneData::GetScene(loaded))) {
            // Handed over, such a scene would start a whole sleep-time pass, which rolls this sleep
            // scene again and hands it over again, without end.
            engine::Log::Error("CubicleSleepScene '" + gameObject().Path() + "': '" + sceneName +
                               "' has no SubsceneData registry on a root object; it is not registered again");
        } else if (GameManager* gm = GameManager::instance)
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
    const LoadingMark mark(*this);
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
