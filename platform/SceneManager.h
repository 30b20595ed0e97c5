#pragma once
// SceneManager: loads, activates and unloads scenes at the start of a frame. Scene objects come
// from a SceneSource (the content loader); the manager owns the order of events:
//
//   LoadSceneAsync(name, mode)  -> an AsyncOperation, queued; loads run one at a time, in request
//       order. From the next frame the head load's progress rises to 0.9 over a number of frames
//       set by its priority (High 2, Normal 3, BelowNormal 4, Low 6; read each frame, so changing
//       it after the call counts). It holds at 0.9 while allowSceneActivation is false; in the
//       first frame after it reached 0.9 with activation allowed, the scene is built, Single mode
//       unloads every other scene except the kept-objects scene, Awake/OnEnable run, progress
//       becomes 1, isDone true, the scene-loaded listeners run with the mode, and the operation's
//       completed callbacks run.
//   LoadScene(name, mode)  -> the same, done at the start of the next frame without progress
//       frames and ahead of queued asynchronous loads.
//   UnloadSceneAsync(scene) -> at the start of the next frame the scene's objects are destroyed
//       (OnDisable/OnDestroy), the scene removed, the unloaded listeners run.
//
// An unknown scene, or a build error from the source, is logged as an error; the operation still
// completes (isDone true, progress 1) but its scene() is invalid and nothing else changes (a
// failed Single load leaves the other scenes loaded).

#include "platform/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Object;

enum class LoadSceneMode {
    Single,
    Additive
};
enum class ThreadPriority {
    Low,
    BelowNormal,
    Normal,
    High
};

/// A scene load or unload in progress. Shared between the manager and whoever keeps it.
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
  public:
    /// 0 .. 0.9 while loading, 0.9 while activation is held, 1 when done.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    /// The loaded scene once done; invalid for unloads and failed loads.
    Scene scene() const { return scene_; }
    /// False holds the load at 0.9 until set true again.
    bool allowSceneActivation = true;
    /// How fast the load progresses (frames to 0.9: High 2, Normal 3, BelowNormal 4, Low 6).
    ThreadPriority priority = ThreadPriority::Normal;
    /// Runs when the operation is done (at once if it already is).
    void AddCompleted(std::function<void(AsyncOperation&)> callback);

  private:
    friend class SceneManager;
    friend struct SceneOps;
    float progress_ = 0.f;
    bool done_ = false;
    Scene scene_;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

/// Where scene objects come from. Build creates the scene's objects (GameObject::Create puts them
/// in the scene being built) and sets their fields; the manager runs it inside a ConstructionScope,
/// so Awake/OnEnable run after Build returns. On failure it returns false with a message; the
/// manager destroys whatever it created.
class SceneSource {
  public:
    virtual ~SceneSource() = default;
    virtual bool Has(const std::string& name) const = 0;
    /// Position in the build list, -1 when the scene is not in it.
    virtual int BuildIndex(const std::string& name) const = 0;
    virtual bool Build(const std::string& name, Scene& scene, std::string& error) = 0;
};

/// A SceneSource from functions, for tests and small hosts.
class FunctionSceneSource : public SceneSource {
  public:
    using BuildFn = std::function<bool(const std::string& name, Scene& scene, std::string& error)>;
    /// Scenes by name in build order; Build is called for any of them.
    FunctionSceneSource(std::vector<std::string> names, BuildFn build) : names_(std::move(names)), build_(std::move(build)) {}
    bool Has(const std::string& name) const override;
    int BuildIndex(const std::string& name) const override;
    bool Build(const std::string& name, Scene& scene, std::string& error) override { return build_(name, scene, error); }

  private:
    std::vector<std::string> names_;
    BuildFn build_;
};

class SceneManager {
  public:
    using SceneLoadedFn = std::function<void(Scene, LoadSceneMode)>;
    using SceneUnloadedFn = std::function<void(Scene)>;

    /// The source of scene objects. Engine::Reset clears it.
    static void SetSource(std::shared_ptr<SceneSource> source);
    static SceneSource* source();

    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Null (error logged) when the scene is not loaded or is the last loaded scene.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    /// The first loaded scene with that name; invalid when none.
    static Scene GetSceneByName(const std::string& name);
    static bool IsSceneLoaded(const std::string& name) { return GetSceneByName(name).isLoaded(); }
    /// New objects go to the active scene.
    static Scene GetActiveScene();
    /// False (and no change) for a scene that is not loaded.
    static bool SetActiveScene(Scene scene);
    /// Loaded scenes, not counting the kept-objects scene; GetSceneAt in load order.
    static int sceneCount();
    static Scene GetSceneAt(int index);
    /// The "DontDestroyOnLoad" scene (created on first use).
    static Scene GetDontDestroyOnLoadScene();
    /// An empty loaded scene made at run time (build index -1).
    static Scene CreateScene(const std::string& name);
    /// Moves a root object (and its subtree) to another loaded scene.
    static void MoveGameObjectToScene(GameObject& object, Scene scene);

    /// Runs after each load, with its mode. With an owner, the listener is dropped once the owner
    /// is destroyed. Returns an id for Remove. Engine::Reset clears all listeners.
    static int AddSceneLoaded(SceneLoadedFn fn, const Object* owner = nullptr);
    static void RemoveSceneLoaded(int id);
    static int AddSceneUnloaded(SceneUnloadedFn fn, const Object* owner = nullptr);
    static void RemoveSceneUnloaded(int id);

    /// A scene load or unload is queued or running.
    static bool busy();
};

} // namespace engine
