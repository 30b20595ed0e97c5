// The game manager's scene-page opener: scene events of the main scene open a page of the
// location scene the current activity stands in.

#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "ui/CameraManager.h"
#include "ui/UIPage.h"
#include "world/SceneData.h"

#include <stdexcept>

// Opens the pages of that name in the location scene of the current activity. A missing camera
// manager, location scene or registry is logged and ends the call before a page opens.
void GameManager::OpenPage(std::string pageName) {
    // The manager's own camera reference goes first; the shared instance only stands in when it is
    // unset.
    CameraManager* camera = cameraManager ? cameraManager.Get() : CameraManager::instance.Get();
    if (!camera) {
        engine::Log::Error("GameManager '" + gameObject().Path() + "': OpenPage '" + pageName + "' needs a camera manager");
        return;
    }
    // Declared outside the try because the registry lookup and the later messages still need the
    // name.
    std::string sceneName;
    try {
        const Activity& activity = GetCurrentActivity();
        sceneName = camera->GetBorders(activity.location).sceneName;
    } catch (const std::exception& e) {
        engine::Log::Error("GameManager '" + gameObject().Path() + "': OpenPage '" + pageName +
                           "' finds no location scene for the current activity: " + e.what());
        return;
    }
    SceneData* registry = SceneData::GetScene(sceneName);
    if (!registry) {
        engine::Log::Error("GameManager '" + gameObject().Path() + "': OpenPage '" + pageName + "': the scene '" + sceneName +
                           "' has no loaded registry");
        return;
    }
    bool found = false;
    // A copy, so a page that alters extraPages while opening cannot invalidate this loop.
    const std::vector<engine::Ref<UIPage>> pages = registry->extraPages;
    for (const engine::Ref<UIPage>& ref : pages) {
        UIPage* page = ref.Get();
        // Dead references are skipped, and there is no break on a match: pages sharing the name
        // all open.
        if (!page || page->gameObject().name() != pageName) continue;
        page->OpenDelay();
        found = true;
    }
    if (!found) engine::Log::Warning("GameManager: the scene '" + sceneName + "' has no page named '" + pageName + "'");
}
