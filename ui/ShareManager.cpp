#include "ui/ShareManager.h"

#include "core/GameManager.h"
#include "economy/GachaItem.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Project.h"

NIBU_COMPONENT(ShareManager);

std::string ShareManager::ShareTagLine() {
    const std::string host = engine::Project::Current().SettingString("/makerWebHost", "https://vornbeak.example");
    return "#nibutrails @Vornbeak " + host + "/game/nibu/install";
}

engine::RoutineHandle ShareManager::ShareGacha(GachaItem gachaItem, bool rewardedShare) {
    (void)gachaItem;
    sharePending = rewardedShare;
    return {};
}

engine::RoutineHandle ShareManager::ShareDiary(int diaryNumber) {
    (void)diaryNumber;
    sharePending = true;
    return {};
}

engine::RoutineHandle ShareManager::ShareCapture() {
    return {};
}

void ShareManager::ShareContinue() {
    if (!sharePending) return;
    GameManager* gm = GameManager::instance;
    engine::Camera* cam = engine::Camera::main();
    if (gm != nullptr) {
        const engine::Vector3 at =
            cam != nullptr ? cam->transform().position() + engine::Vector3{0, 0, 1} : engine::Vector3{0, 0, 1};
        gm->SpawnCarrots(kShareReward, at, false);
    }
    sharePending = false;
}
