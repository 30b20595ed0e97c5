/*
 * Tests the configured names against the save in list order and copies the chosen setting's three
 * sprites onto the wall renderers.
 */
#include "world/WallpaperSleepTime.h"

#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "world/SleepTimeModifier.h"

NIBU_COMPONENT(WallpaperSleepTime);

engine::Routine WallpaperSleepTime::RollSleep() {
    for (const WallpaperSetting& setting : wallpapers) {
        if (WallpaperActive(setting.wallpaperName)) {
            SetWallpaper(setting);
            // With two flags present the earlier entry wins; without this return the default would
            // overwrite the match.
            co_return;
        }
    }
    SetWallpaper(defaultWallpaper);
}

void WallpaperSleepTime::SetWallpaper(const WallpaperSetting& setting) {
    if (engine::SpriteRenderer* wall = level1Wall.Get()) wall->sprite = setting.level1;
    if (engine::SpriteRenderer* wall = level2Wall.Get()) wall->sprite = setting.level2;
    if (engine::SpriteRenderer* wall = level3Wall.Get()) wall->sprite = setting.level3;
}

bool WallpaperSleepTime::WallpaperActive(const std::string& wallpaperName) {
    return SaveManager::SaveSleepExists(wallpaperName);
}
