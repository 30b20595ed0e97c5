/*
 * Sends `count` spent carrots flying to this object through the game manager; without one it logs
 * a warning and nothing flies.
 */
#include "economy/CarrotSink.h"

#include "core/GameManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"

NIBU_COMPONENT(CarrotSink);

void CarrotSink::Spawn() {
    GameManager* gm = GameManager::instance;
    if (gm == nullptr) {
        engine::Log::Warning("CarrotSink at " + gameObject().Path() + ": no game manager; nothing flies");
        return;
    }
    gm->SpawnRemoveCarrots(count, transform().position());
}
