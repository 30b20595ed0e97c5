/*
 * Looks the stored handle up in the World on each call and keeps no pointer, so a query on a scene
 * that has gone gets a neutral answer.
 */
#include "platform/Scene.h"

#include "platform/World.h"

namespace engine {

bool Scene::IsValid() const {
    return World::Get().FindScene(handle_) != nullptr;
}

std::string Scene::name() const {
    const SceneData* s = World::Get().FindScene(handle_);
    return s ? s->name : std::string();
}

int Scene::buildIndex() const {
    const SceneData* s = World::Get().FindScene(handle_);
    return s ? s->buildIndex : -1;
}

bool Scene::isLoaded() const {
    const SceneData* s = World::Get().FindScene(handle_);
    return s && s->loaded;
}

// Returns a copy of the list, so destroying or moving roots while walking it does not disturb the
// loop.
std::vector<GameObject*> Scene::RootObjects() const {
    const SceneData* s = World::Get().FindScene(handle_);
    return s ? s->roots : std::vector<GameObject*>{};
}

int Scene::rootCount() const {
    const SceneData* s = World::Get().FindScene(handle_);
    return s ? static_cast<int>(s->roots.size()) : 0;
}

} // namespace engine
