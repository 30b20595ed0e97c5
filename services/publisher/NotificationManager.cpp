#include "services/publisher/NotificationManager.h"

#include "platform/ComponentRegistry.h"
#include "platform/Statics.h"

NotificationManager* NotificationManager::instance = nullptr;

NIBU_COMPONENT(NotificationManager);
[[maybe_unused]] static const int kNotificationManagerStatics =
    engine::Statics::Register([] { NotificationManager::instance = nullptr; }, "NotificationManager");

void NotificationManager::Awake() {
    instance = this;
}

void NotificationManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
