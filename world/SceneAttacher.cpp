#include "world/SceneAttacher.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"

NIBU_COMPONENT(SceneAttacher);

void SceneAttacher::Start() {
    const engine::Scene scene = engine::SceneManager::GetSceneByName(_SceneName);
    if (!scene.isLoaded()) return;
    // The roots are read once: re-parenting under one of them does not change the others.
    for (engine::GameObject* root : scene.RootObjects()) {
        if (root->name() != ObjName || root == &gameObject()) continue;
        // Re-parenting moves the object into the parent's scene.
        transform().SetParent(&root->transform());
    }
}
