/*
 * Registers the live scheduler in a shared slot and writes a log line for the countdown and the
 * two switch calls.
 */
#include "services/publisher/NotificationManager.h"

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"

engine::InstanceSlot<NotificationManager> NotificationManager::instance{"NotificationManager"};

NIBU_COMPONENT(NotificationManager);

void NotificationManager::Awake() {
    // Claimed without testing the slot first, so the newest scheduler takes over from an earlier
    // one.
    instance.Claim(this);
}

void NotificationManager::OnDestroy() {
    instance.Release(this);
}

void NotificationManager::FarmCountdown() {
    engine::Log::Info("NotificationManager: FarmCountdown");
}

void NotificationManager::EnableAll() {
    engine::Log::Info("NotificationManager: EnableAll");
}

void NotificationManager::CancelAll() {
    engine::Log::Info("NotificationManager: CancelAll");
}
