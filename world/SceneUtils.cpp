/*
 * Turns a build-list index into a scene load that replaces what is loaded, refusing bad indexes
 * with a logged error.
 */
#include "world/SceneUtils.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Project.h"
#include "platform/SceneManager.h"

#include <string>

NIBU_COMPONENT(SceneUtils);

void SceneUtils::loadScene(int sceneId) {
    const std::vector<std::string>& scenes = engine::Project::Current().scenes;
    // With three scenes listed, 0 to 2 pass, while -1 and 3 are logged with the object's path.
    if (sceneId < 0 || static_cast<std::size_t>(sceneId) >= scenes.size()) {
        engine::Log::Error("SceneUtils '" + gameObject().Path() + "': no scene at build index " + std::to_string(sceneId) +
                           " (the build list has " + std::to_string(scenes.size()) + ")");
        return;
    }
    engine::SceneManager::LoadScene(scenes[static_cast<std::size_t>(sceneId)], engine::LoadSceneMode::Single);
}
