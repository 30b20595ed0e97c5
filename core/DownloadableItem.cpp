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
        // Least body until textures exist: the stored picture stands for the sprite it would load.
        SetCache(engine::ResourcePath{path});
        return;
    }
    // Least body until the web request and texture tools exist: nothing is fetched.
    engine::Log::Warning("DownloadableItem: cannot fetch the icon of " + name.EN + " from " + download + " yet");
}
