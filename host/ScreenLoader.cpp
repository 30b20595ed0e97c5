// The `screen` section of the photo loader: its pending tasks in table order and its running count.

#include "host/GameRoots.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "ui/AsyncImageLoader.h"

#include <sstream>

namespace host {

std::string LoaderScreenSection() {
    const AsyncImageLoader* loader = AsyncImageLoader::instance.load();
    if (!loader) return {};
    std::ostringstream s;
    s << "  running: " << loader->getCurrentTaskCount() << " of " << AsyncImageLoader::maxTask << "\n";
    if (AsyncImageLoader::taskDic.empty()) s << "  tasks: none\n";
    for (const auto& [name, task] : AsyncImageLoader::taskDic) {
        const engine::Image* image = task->image.Get();
        s << "  " << name << " -> " << (image ? image->gameObject().Path() : std::string("(image gone)")) << ": "
          << (task->isLoading ? "loading" : "waiting") << "\n";
    }
    return s.str();
}

} // namespace host
