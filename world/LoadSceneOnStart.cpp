/*
 * Hands sceneName to a single-mode load, which replaces the current scene; an empty name is logged
 * as an error and loads nothing.
 */
#include "world/LoadSceneOnStart.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

NIBU_COMPONENT(LoadSceneOnStart);

void LoadSceneOnStart::Start() {
    if (sceneName.empty()) {
        engine::Log::Error("LoadSceneOnStart '" + gameObject().Path() + "': no sceneName set; nothing is loaded");
        return;
    }
    engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Single);
}
