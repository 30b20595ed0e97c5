#pragma once
// A sleep time that stands for a whole subscene: shown, it loads the subscene additively into the
// running world (or re-registers it when it is already loaded); sent away, it takes the subscene's
// registry out of the current one and unloads the scene. It is the only way a location's content
// is ever unloaded. The roll waits for the load or unload. Its own scene object and additional
// objects are left as they are.

#include "platform/SceneManager.h"
#include "world/CubicleSleepTime.h"

#include <memory>
#include <string>

class CubicleSleepScene : public CubicleSleepTime {
  public:
    std::string sceneName; ///< the subscene; by convention also this object's name and flag

    // ---- run-time state ----
    std::shared_ptr<engine::AsyncOperation> async; ///< the running load or unload
    bool loadingScene = false;                     ///< its own load runs

    template <class V> void Reflect(V& v) {
        CubicleSleepTime::Reflect(v);
        v.Field("sceneName", sceneName);
        v.Field("loadingScene", loadingScene);
    }

    /// Logs "loading" + the object's name; a loaded subscene goes to the game manager's
    /// scene-loaded handler again, else it is loaded (a show while its load runs returns at once).
    engine::Routine Active() override;
    /// Unloads the subscene when it is loaded.
    engine::Routine Inactive() override;

    /// The additive load at low background priority, polled each frame.
    engine::Routine LoadScene();
    /// Removes the subscene's registry from the current one, then unloads it at low priority,
    /// polled each frame.
    engine::Routine UnloadScene();

    // ---- editor-time ----
    /// When the component is added: the object's name becomes sceneName.
    void OnAddedInEditor() { sceneName = name(); }
    /// Names the object after sceneName.
    void ChangeName() { gameObject().SetName(sceneName); }
};
