/*
 * Queues scene loads and unloads and carries them out in SceneOps::Process, which runs immediate
 * loads, then unloads, then advances the head of the asynchronous loads. Activate builds a scene
 * and UnloadNow tears one down. Entries leave their queue before their callbacks run, and listener
 * lists are copied before they are called, so callbacks may queue or register more. Queues, source
 * and listeners live in the one SceneOps; the scenes and the active handle live in World.
 */
#include "platform/SceneManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <algorithm>

namespace engine {

namespace {
// Progress units per frame by priority; 12 units reach 0.9.
constexpr int kLoadUnits = 12;
int UnitsPerFrame(ThreadPriority p) {
    switch (p) {
    case ThreadPriority::High:
        return 6;
    case ThreadPriority::Normal:
        return 4;
    case ThreadPriority::BelowNormal:
        return 3;
    case ThreadPriority::Low:
        return 2;
    }
    // Reached only by a value outside the enumerators, which then loads at the Normal rate.
    return 4;
}
} // namespace

// ---------------------------------------------------------------------------------------------

void AsyncOperation::AddCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    // Process and Activate move the stored list out and run it once, so a callback stored after
    // that would never run; it is called here instead, inside AddCompleted.
    if (done_) {
        Guarded("AsyncOperation completed", nullptr, [&] { callback(*this); });
        return;
    }
    completed_.push_back(std::move(callback));
}

bool FunctionSceneSource::Has(const std::string& name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

// With names {A, B}, B gives 1 and an unknown name -1. A repeated name gives its first position.
int FunctionSceneSource::BuildIndex(const std::string& name) const {
    const auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

// ---------------------------------------------------------------------------------------------
// SceneOps

SceneOps& SceneOps::Get() {
    static SceneOps* ops = new SceneOps(); // never freed: see World::Get
    return *ops;
}

// Sets state only. The caller runs the stored callbacks afterwards, which lets Activate put the
// scene-loaded listeners in between.
void SceneOps::Complete(AsyncOperation& op, Scene scene) {
    op.progress_ = 1.f;
    op.done_ = true;
    op.scene_ = scene;
}

void SceneOps::Process() {
    // Only what was requested before this stage began runs now; requests made by the callbacks
    // below wait for the next frame.
    for (auto& p : loads)
        p.eligible = true;
    for (auto& p : unloads)
        p.eligible = true;

    // The entry is moved out and erased before Activate, because callbacks may append to the
    // queue. After an erase i stays put: with {async A, immediate B, immediate C}, B goes at index
    // 1 and C slides into it.
    for (std::size_t i = 0; i < loads.size();) {
        if (loads[i].eligible && loads[i].immediate) {
            Pending p = std::move(loads[i]);
            loads.erase(loads.begin() + static_cast<std::ptrdiff_t>(i));
            Activate(p);
        } else {
            ++i;
        }
    }

    if (!unloads.empty()) {
        std::vector<Pending> work;
        for (std::size_t i = 0; i < unloads.size();) {
            if (unloads[i].eligible) {
                work.push_back(std::move(unloads[i]));
                unloads.erase(unloads.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        for (Pending& p : work) {
            // Does nothing if the scene has gone already, for example through a Single load above;
            // the operation completes all the same.
            UnloadNow(p.unloadHandle);
            Complete(*p.op, Scene());
            auto callbacks = std::move(p.op->completed_);
            for (auto& cb : callbacks)
                Guarded("AsyncOperation completed", nullptr, [&] { cb(*p.op); });
        }
    }

    // Loads run one at a time in request order. The head activates in the frame after it reached
    // 0.9 (if allowed); then the next one starts progressing in the same frame.
    while (!loads.empty() && loads.front().eligible) {
        Pending& head = loads.front();
        if (head.reached) {
            // A held head stops the loop, so the asynchronous loads behind it wait too.
            if (!head.op->allowSceneActivation) break;
            Pending p = std::move(head);
            loads.pop_front();
            Activate(p);
            continue;
        }
        head.work += UnitsPerFrame(head.op->priority);
        // At Normal priority work goes 4, 8, 12 and progress 0.3, 0.6, 0.9. The cap matters when
        // the priority changes on the way: 4 + 4 + 6 is 14, still shown as 0.9.
        head.op->progress_ = 0.9f * static_cast<float>(std::min(head.work, kLoadUnits)) / kLoadUnits;
        if (head.work >= kLoadUnits) head.reached = true;
        break;
    }
}

// Finishes the operation whether or not the build works. In Single mode the old scenes are torn
// down before the construction scope closes, so their OnDestroy runs before the new scene's Awake.
void SceneOps::Activate(Pending& p) {
    World& w = World::Get();
    SceneSource* src = source.get();
    std::string error;
    bool ok = false;
    int handle = 0;
    // QueueLoad made the same check, but the source may have been replaced since.
    if (!src || !src->Has(p.name)) {
        error = src ? "it is not in the build list" : "no scene source is set";
    } else {
        SceneData& sd = w.NewScene(p.name, src->BuildIndex(p.name));
        handle = sd.handle;
        ConstructionScope scope; // Awake/OnEnable of the new scene run when this ends
        // New objects go to the build target; the earlier one is put back even when Build throws,
        // as Guarded reports the throw instead of passing it on.
        const int previousTarget = w.buildTarget;
        w.buildTarget = handle;
        Scene scene(handle);
        const bool noThrow = Guarded("building scene", nullptr, [&] { ok = src->Build(p.name, scene, error); });
        w.buildTarget = previousTarget;
        if (!noThrow) {
            ok = false;
            error = "the scene source threw an exception";
        }
        if (!ok) {
            // Nothing of the failed scene has had a callback yet; take it all away again.
            for (int round = 0; round < 4 && !sd.roots.empty(); ++round) {
                const std::vector<GameObject*> roots = sd.roots;
                for (GameObject* r : roots)
                    w.DestroyTree(*r);
            }
            // This frees the SceneData, so sd must not be used below.
            std::erase_if(w.scenes, [handle](const std::unique_ptr<SceneData>& s) { return s->handle == handle; });
            w.Changed();
            handle = 0;
        } else {
            sd.loaded = true;
            if (p.mode == LoadSceneMode::Single) {
                // Make the new scene active first: whatever the old scenes' OnDestroy creates lands there.
                w.activeScene = handle;
                // Handles are gathered first because UnloadNow erases from w.scenes, which would
                // break a walk over it. UnloadNow itself passes over the kept-objects scene.
                std::vector<int> others;
                for (auto& s : w.scenes) {
                    if (s->handle != handle) others.push_back(s->handle);
                }
                for (int h : others)
                    UnloadNow(h);
            } else if (!w.FindScene(w.activeScene)) {
                w.activeScene = handle;
            }
        }
    }
    if (!ok) {
        Log::Error("Scene '" + p.name + "' couldn't be loaded: " + (error.empty() ? "unknown error" : error));
        Complete(*p.op, Scene());
    } else {
        Complete(*p.op, Scene(handle));
        FireLoaded(Scene(handle), p.mode);
    }
    // Moved out before the calls: a callback that adds another to the finished operation has it
    // run at once rather than growing this list.
    auto callbacks = std::move(p.op->completed_);
    for (auto& cb : callbacks)
        Guarded("AsyncOperation completed", nullptr, [&] { cb(*p.op); });
}

void SceneOps::UnloadNow(int handle) {
    World& w = World::Get();
    SceneData* s = w.FindScene(handle);
    if (!s || s->keptObjects) return;
    // OnDestroy may create new roots, so the list is emptied in rounds, each over a copy because
    // DestroyTree changes the original. The limit of four keeps a scene that respawns objects from
    // looping forever; what is left goes after the listeners.
    for (int round = 0; round < 4 && !s->roots.empty(); ++round) {
        const std::vector<GameObject*> roots = s->roots;
        for (GameObject* r : roots)
            w.DestroyTree(*r);
    }
    // The entry stays in w.scenes with loaded false while the listeners run, so sceneCount and
    // GetSceneByName already skip it.
    s->loaded = false;
    FireUnloaded(Scene(handle));
    if (!s->roots.empty()) {
        Log::Warning("Scene '" + s->name + "': objects created while it was unloading are destroyed with it");
        const std::vector<GameObject*> roots = s->roots;
        for (GameObject* r : roots)
            w.DestroyTree(*r);
    }
    std::erase_if(w.scenes, [handle](const std::unique_ptr<SceneData>& sd) { return sd->handle == handle; });
    // The first scene still loaded takes over as active; with none left the handle stays 0.
    if (w.activeScene == handle) {
        w.activeScene = 0;
        for (auto& sd : w.scenes) {
            if (sd->loaded) {
                w.activeScene = sd->handle;
                break;
            }
        }
    }
    w.Changed();
}

// Drops listeners whose owner has gone, then calls a copy of the rest, so a listener can add or
// remove others meanwhile: an added one waits for the next load, a removed one still gets this
// call.
void SceneOps::FireLoaded(Scene scene, LoadSceneMode mode) {
    std::erase_if(loadedListeners, [](const Listener& l) { return l.hasOwner && !ObjectTable::Lookup(l.owner); });
    const std::vector<Listener> listeners = loadedListeners;
    for (const Listener& l : listeners) {
        // Looked up again because an earlier listener may have destroyed this owner.
        const Object* owner = l.hasOwner ? ObjectTable::Lookup(l.owner) : nullptr;
        if (l.hasOwner && !owner) continue;
        Guarded("sceneLoaded", owner, [&] { l.loaded(scene, mode); });
    }
}

void SceneOps::FireUnloaded(Scene scene) {
    std::erase_if(unloadedListeners, [](const Listener& l) { return l.hasOwner && !ObjectTable::Lookup(l.owner); });
    const std::vector<Listener> listeners = unloadedListeners;
    for (const Listener& l : listeners) {
        const Object* owner = l.hasOwner ? ObjectTable::Lookup(l.owner) : nullptr;
        if (l.hasOwner && !owner) continue;
        Guarded("sceneUnloaded", owner, [&] { l.unloaded(scene); });
    }
}

// Queued operations are dropped without completing, so one kept elsewhere stays not done.
// nextListenerId runs on, so an id from before cannot remove a listener added later.
void SceneOps::Clear() {
    loads.clear();
    unloads.clear();
    source.reset();
    loadedListeners.clear();
    unloadedListeners.clear();
}

// ---------------------------------------------------------------------------------------------
// SceneManager

void SceneManager::SetSource(std::shared_ptr<SceneSource> source) {
    SceneOps::Get().source = std::move(source);
}

SceneSource* SceneManager::source() {
    return SceneOps::Get().source.get();
}

namespace {
// A name that can't be loaded gives an operation already done, with an invalid scene, and nothing
// is queued. A completed callback added to it afterwards therefore runs at once.
std::shared_ptr<AsyncOperation> QueueLoad(const std::string& name, LoadSceneMode mode, bool immediate) {
    auto op = std::make_shared<AsyncOperation>();
    SceneOps& ops = SceneOps::Get();
    if (!ops.source || !ops.source->Has(name)) {
        Log::Error("Scene '" + name +
                   "' couldn't be loaded: " + (ops.source ? "it is not in the build list" : "no scene source is set"));
        SceneOps::Complete(*op, Scene());
        return op;
    }
    SceneOps::Pending p;
    p.op = op;
    p.name = name;
    p.mode = mode;
    p.immediate = immediate;
    ops.loads.push_back(std::move(p));
    return op;
}
} // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return QueueLoad(name, mode, false);
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    QueueLoad(name, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    World& w = World::Get();
    SceneData* s = w.FindScene(scene.handle());
    if (!s || !s->loaded || s->keptObjects) {
        Log::Error("UnloadSceneAsync: the scene is not loaded" + (s ? " ('" + s->name + "')" : std::string()));
        return nullptr;
    }
    if (sceneCount() <= 1) {
        Log::Error("UnloadSceneAsync: '" + s->name + "' is the last loaded scene and cannot be unloaded");
        return nullptr;
    }
    SceneOps& ops = SceneOps::Get();
    for (const auto& p : ops.unloads) {
        if (p.unloadHandle == scene.handle()) return p.op; // already on its way out
    }
    SceneOps::Pending p;
    p.op = std::make_shared<AsyncOperation>();
    p.unloadHandle = scene.handle();
    ops.unloads.push_back(p);
    return p.op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    const Scene s = GetSceneByName(name);
    if (!s.isLoaded()) {
        Log::Error("UnloadSceneAsync: no loaded scene named '" + name + "'");
        return nullptr;
    }
    return UnloadSceneAsync(s);
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : World::Get().scenes) {
        if (s->loaded && s->name == name) return Scene(s->handle);
    }
    return Scene();
}

Scene SceneManager::GetActiveScene() {
    return Scene(World::Get().activeScene);
}

bool SceneManager::SetActiveScene(Scene scene) {
    World& w = World::Get();
    SceneData* s = w.FindScene(scene.handle());
    if (!s || !s->loaded || s->keptObjects) {
        Log::Error("SetActiveScene: the scene is not loaded");
        return false;
    }
    w.activeScene = s->handle;
    return true;
}

int SceneManager::sceneCount() {
    int n = 0;
    for (auto& s : World::Get().scenes)
        n += s->loaded;
    return n;
}

// The index counts loaded scenes only: with A loaded, B still building and C loaded, 1 gives C. A
// negative or too large index gives an invalid scene.
Scene SceneManager::GetSceneAt(int index) {
    int i = 0;
    for (auto& s : World::Get().scenes) {
        if (!s->loaded) continue;
        if (i++ == index) return Scene(s->handle);
    }
    return Scene();
}

Scene SceneManager::GetDontDestroyOnLoadScene() {
    return Scene(World::Get().KeptScene().handle);
}

Scene SceneManager::CreateScene(const std::string& name) {
    if (GetSceneByName(name).isLoaded()) {
        Log::Error("CreateScene: a scene named '" + name + "' is already loaded");
        return Scene();
    }
    SceneData& s = World::Get().NewScene(name, -1);
    s.loaded = true;
    return Scene(s.handle);
}

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene scene) {
    World& w = World::Get();
    SceneData* s = w.FindScene(scene.handle());
    if (!s || !s->loaded) {
        Log::Error("MoveGameObjectToScene: the target scene of '" + object.name() + "' is not loaded");
        return;
    }
    w.MoveToScene(object, s->handle);
}

namespace {
// Both lists draw ids from one counter, so an id passed to the wrong Remove call matches nothing.
// hasOwner tells a listener added without an owner from one whose owner has gone.
int AddListener(std::vector<SceneOps::Listener>& list, SceneManager::SceneLoadedFn loaded, SceneManager::SceneUnloadedFn unloaded,
                const Object* owner) {
    SceneOps& ops = SceneOps::Get();
    const int id = ops.nextListenerId++;
    list.push_back({id, owner ? owner->id() : ObjectId{}, owner != nullptr, std::move(loaded), std::move(unloaded)});
    return id;
}
} // namespace

int SceneManager::AddSceneLoaded(SceneLoadedFn fn, const Object* owner) {
    return AddListener(SceneOps::Get().loadedListeners, std::move(fn), {}, owner);
}
void SceneManager::RemoveSceneLoaded(int id) {
    std::erase_if(SceneOps::Get().loadedListeners, [id](const SceneOps::Listener& l) { return l.id == id; });
}
int SceneManager::AddSceneUnloaded(SceneUnloadedFn fn, const Object* owner) {
    return AddListener(SceneOps::Get().unloadedListeners, {}, std::move(fn), owner);
}
void SceneManager::RemoveSceneUnloaded(int id) {
    std::erase_if(SceneOps::Get().unloadedListeners, [id](const SceneOps::Listener& l) { return l.id == id; });
}

bool SceneManager::busy() {
    const SceneOps& ops = SceneOps::Get();
    return !ops.loads.empty() || !ops.unloads.empty();
}

} // namespace engine
