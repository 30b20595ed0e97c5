/*
 * Keeps one channel override for the whole process: OverrideChannel writes it into the settings
 * that exist now, and Awake applies it to later ones before CheckInstance runs.
 */
#include "core/GameSetting.h"

#include "platform/ComponentRegistry.h"
#include "platform/Statics.h"

NIBU_COMPONENT(GameSetting);

namespace {

std::optional<GameSetting::ChannelType> channelOverride;
const int registered = engine::Statics::Register([] { channelOverride.reset(); }, "GameSetting channel override");

} // namespace

void GameSetting::OverrideChannel(std::optional<ChannelType> channel) {
    (void)registered;
    channelOverride = channel;
    for (GameSetting* setting : engine::Object::FindObjectsOfType<GameSetting>(true)) {
        // With nullopt the existing settings stay on whatever channel they have.
        if (channel) setting->appChannelType = *channel;
    }
}

std::optional<GameSetting::ChannelType> GameSetting::ChannelOverride() {
    return channelOverride;
}

void GameSetting::Awake() {
    // The scene's fields are set before Awake: the override wins over them.
    if (channelOverride) appChannelType = *channelOverride;
    CheckInstance();
}
