#include "core/DownloadableItem.h"

#include "core/TamrinTools.h"
#include "platform/Device.h"
#include "platform/Log.h"

#include <filesystem>
#include <system_error>

std::string DownloadableItem::DownloadableFilePath() const {
    return engine::Device::PersistentDataPath() + "/downloadableItems/" + TamrinTools::SlugKey(name.EN) + ".png";
}

void DownloadableItem::PullItemSprite() {
    if (!icon().empty()) return;
    const std::string path = DownloadableFilePath();
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        // The engine keeps no textures: the stored picture's path stands for the sprite.
        SetCache(engine::ResourcePath{path});
        return;
    }
    // Icons are not downloaded: only one already stored in the data folder is shown.
    engine::Log::Warning("DownloadableItem: the icon of " + name.EN + " is not stored and is not fetched from " + download);
}
