#pragma once
// Engine-internal: the state behind GameObject, Scene, SceneManager, Time and the frame. Not for
// use outside platform/ core files.

#include "platform/GameObject.h"
#include "platform/SceneManager.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SceneData {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool loaded = false;
    bool keptObjects = false; ///< the "DontDestroyOnLoad" scene
    std::vector<GameObject*> roots;
};

struct TimeState {
    double time = 0; ///< scaled
    double unscaledTime = 0;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.f;
    long long frameCount = 0;
    bool inFixedStep = false;
};
TimeState& TimeData();

struct World {
    static World& Get();
    static Behaviour* BehaviourOf(const Component& c) { return c.behaviour_; }

    // objects, in creation order; they own their components
    std::vector<std::unique_ptr<GameObject>> objects;
    std::uint64_t nextSerial = 1;

    // scenes in load order; the kept-objects scene apart
    std::vector<std::unique_ptr<SceneData>> scenes;
    std::unique_ptr<SceneData> keptScene;
    int activeScene = 0;
    int buildTarget = 0; ///< scene being built: new objects go there
    int nextSceneHandle = 1;

    // structure caches, rebuilt when `version` moves on; `membership` moves on with every change
    // but activation (what is in the world and in which order), so caches of order survive toggles
    std::uint64_t version = 1;
    std::uint64_t membership = 1;
    std::uint64_t orderedVersion = 0;
    std::vector<GameObject*> ordered;
    std::uint64_t listsVersion = 0;
    bool listsDirty = true;
    std::vector<Behaviour*> updateList, lateList, fixedList;

    // lifecycle queues
    int scopeDepth = 0;
    std::vector<ObjectId> touched;
    std::vector<ObjectId> startQueue, startWork;
    std::vector<ObjectId> destroyQueue, destroyWork;
    struct Timed {
        ObjectId id;
        double due;
    };
    std::vector<Timed> timedDestroys;

    bool ticking = false;

    // ---- structure ----
    void Changed() {
        ++version;
        ++membership;
    }
    void ActivityChanged() { ++version; }
    SceneData* FindScene(int handle);
    SceneData& KeptScene();
    SceneData& NewScene(std::string name, int buildIndex);
    const std::vector<GameObject*>& Ordered();
    void RebuildLists();

    GameObject& CreateObject(std::string name, GameObject* parent, int sceneHandle);
    Component* AddComponent(GameObject& go, std::unique_ptr<Component> component);
    /// Moves `child` under `parent` (null: root of its scene) at `index` (-1: last).
    bool Reparent(GameObject& child, GameObject* parent, int index);
    void SetSiblingIndex(GameObject& go, int index);
    void SetSceneRecursive(GameObject& go, int sceneHandle);
    void MoveToScene(GameObject& root, int sceneHandle);
    std::vector<GameObject*>& Siblings(GameObject& go);

    // ---- lifecycle ----
    void SetActive(GameObject& go, bool active);
    /// Recomputes activeInHierarchy down from `go` and delivers the callbacks that follow.
    void ApplyActivity(GameObject& go);
    /// Delivers whatever Awake / OnEnable / OnDisable the Behaviour's state now calls for.
    void Reconcile(Behaviour& b, bool allowEnable);
    void Touch(GameObject& go);
    void EndScope();
    void QueueStart(Behaviour& b);

    // ---- destruction ----
    void MarkDestroy(Object* object, float delay);
    void DestroyNow(Object* object);
    void DestroyTree(GameObject& root);
    void DestroyComponent(Component& c);
    void ProcessDestroys();
    void Clear();

    // ---- frame stages ----
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunFixedUpdates();
};

/// The scene operations queue, processed at the start of a frame.
struct SceneOps {
    struct Pending {
        std::shared_ptr<AsyncOperation> op;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        bool immediate = false;
        int unloadHandle = 0;
        int work = 0;
        bool reached = false;  ///< progress reached 0.9 in an earlier frame
        bool eligible = false; ///< existed when this frame's scene stage began
    };
    std::deque<Pending> loads;
    std::vector<Pending> unloads;
    std::shared_ptr<SceneSource> source;

    struct Listener {
        int id;
        ObjectId owner;
        bool hasOwner;
        SceneManager::SceneLoadedFn loaded;
        SceneManager::SceneUnloadedFn unloaded;
    };
    std::vector<Listener> loadedListeners, unloadedListeners;
    int nextListenerId = 1;

    static SceneOps& Get();
    void Process();
    void Activate(Pending& p);
    void UnloadNow(int handle);
    void FireLoaded(Scene scene, LoadSceneMode mode);
    void FireUnloaded(Scene scene);
    static void Complete(AsyncOperation& op, Scene scene);
    void Clear();
};

/// Routine bookkeeping used by the lifecycle.
struct RoutineScheduler {
    static RoutineHandle Start(Behaviour& host, Routine routine);
    static void StopAll(Behaviour& host);
    static void Stop(const RoutineHandle& handle);
    /// The pass after Update (next frame, time, condition, operation, other routine).
    static void RunFramePass();
    /// The end-of-frame pass.
    static void RunEndOfFramePass();
    static void Clear();
    static std::shared_ptr<RoutineState> Lock(const RoutineHandle& handle) { return handle.state_.lock(); }
    static RoutineHandle MakeHandle(std::weak_ptr<RoutineState> s) { return RoutineHandle(std::move(s)); }
    static Routine Wrap(Routine::Handle h) { return Routine(h); }
    static Routine::Handle Take(Routine& r) { return std::exchange(r.handle_, {}); }
    static void Uncount(Behaviour& b) {
        if (b.routineCount_ > 0) --b.routineCount_;
    }
};

} // namespace engine
