/*
 * Registers the component and forwards its two content-callable actions to the game object it sits
 * on.
 */
#include "platform/SceneEvents.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"

namespace engine {

NIBU_COMPONENT(SceneEvents);

void SceneEvents::SetActive(bool active) {
    gameObject().SetActive(active);
}

void SceneEvents::DestroyObject() {
    Object::Destroy(&gameObject());
}

} // namespace engine
