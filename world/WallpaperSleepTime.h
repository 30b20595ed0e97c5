#pragma once
// Dresses the three wall renderers of the home with the wallpaper the player chose. The choice is a
// named flag of the save (the game manager's wallpaper operations stamp it and re-roll the world);
// this "roll" only applies it: no chance, hours or modifiers, and nothing is ever hidden.

#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"
#include "platform/Sprite.h"
#include "world/CubicleSleepTime.h"

#include <string>
#include <vector>

class WallpaperSleepTime : public CubicleSleepTime {
  public:
    /// One wallpaper: the flag that selects it and the sprite of each wall.
    struct WallpaperSetting {
        static constexpr engine::RecordInfo kRecord{"WallpaperSleepTime+WallpaperSetting", engine::RecordKind::Struct};
        std::string wallpaperName; ///< the named flag that selects it
        engine::ResourcePath level1;
        engine::ResourcePath level2;
        engine::ResourcePath level3;

        template <class V> void Reflect(V& v) {
            v.Field("wallpaperName", wallpaperName);
            v.Field("level1", level1);
            v.Field("level2", level2);
            v.Field("level3", level3);
        }
    };

    std::vector<WallpaperSetting> wallpapers; ///< in priority order
    WallpaperSetting defaultWallpaper;        ///< when no choice is flagged
    engine::Ref<engine::SpriteRenderer> level1Wall;
    engine::Ref<engine::SpriteRenderer> level2Wall;
    engine::Ref<engine::SpriteRenderer> level3Wall;

    template <class V> void Reflect(V& v) {
        CubicleSleepTime::Reflect(v);
        v.Field("wallpapers", wallpapers);
        v.Field("defaultWallpaper", defaultWallpaper);
        v.Field("level1Wall", level1Wall);
        v.Field("level2Wall", level2Wall);
        v.Field("level3Wall", level3Wall);
    }

    /// Applies the first setting whose flag is present, else the default.
    engine::Routine RollSleep() override;
    /// The three sprites onto the three walls (a missing wall is skipped).
    void SetWallpaper(const WallpaperSetting& setting);
    /// A named flag of that name exists (exact match).
    static bool WallpaperActive(const std::string& wallpaperName);
};
