/*
 * Polls the UI object's active flag each update to set its own object's.
 */
#include "world/outings/fishclose.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"

NIBU_COMPONENT(fishclose);

void fishclose::Update() {
    const engine::GameObject* ui = worldUI.Get();
    // A null UI counts as hidden, so this object stays active.
    const bool show = ui == nullptr || !ui->activeSelf();
    gameObject().SetActive(show);
}
