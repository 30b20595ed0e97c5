#include "economy/CarrotFarm.h"

#include "core/GameManager.h"
#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(CarrotFarm);

void CarrotFarm::CollectCarrot() {
    if (!Ready()) return;
    ready = false;
    if (GameManager* gm = GameManager::instance) gm->CollectCarrot();
}
