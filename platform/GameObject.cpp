/*
 * Holds the tree of game objects scene by scene and drives the callbacks of the behaviours on
 * them. World owns the objects; scenes, parents and children link them by plain pointers, and
 * Ordered() flattens these links into a cached parent-first list that the searches and the frame
 * stages read. Changes of structure or activity end in Reconcile, which compares a behaviour's
 * flags with its last reported state and calls Awake, OnEnable or OnDisable to match. While a
 * ConstructionScope is open, waking is put off: objects are marked by Touch and woken by EndScope
 * when the outermost scope closes. Start and destruction are queued by object id and carried out
 * by RunStarts and ProcessDestroys, so an object freed in the meantime is skipped.
 */
#include "platform/GameObject.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"

#include <algorithm>
#include <typeinfo>

namespace engine {

namespace {

std::vector<GameObject*> g_noSiblings; // stays empty: the siblings of an object without a scene

template <class F> void ForEachBehaviour(GameObject& go, F&& f) {
    // By index: a callback may add components to the object it runs on.
    auto& comps = const_cast<std::vector<std::unique_ptr<Component>>&>(go.components());
    // The size is read again on every pass, so a behaviour that f appends is visited in this same
    // walk.
    for (std::size_t i = 0; i < comps.size(); ++i) {
        if (Behaviour* b = World::BehaviourOf(*comps[i])) f(*b);
    }
}

// Appends the subtree depth first, each parent before its children: A with children B and D, where
// B has child C, gives A, B, C, D. The callback order in DestroyTree and EndScope rests on this.
void CollectTree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (GameObject* child : go.children())
        CollectTree(*child, out);
}

// Matches parts[i] against this object and the later parts against its descendants. A failed
// branch returns false and the caller tries the next sibling, so with two roots named "A" the path
// A/B is still found when just the second has a "B". Needs i < parts.size(), which holds because
// FindByPath rejects an empty list and the recursion stops at the last part.
bool MatchPath(GameObject& go, const std::vector<std::string_view>& parts, std::size_t i, bool includeInactive,
               GameObject*& found) {
    if (go.name() != parts[i] || (!includeInactive && !go.activeInHierarchy())) return false;
    if (i + 1 == parts.size()) {
        found = &go;
        return true;
    }
    for (GameObject* child : go.children()) {
        if (MatchPath(*child, parts, i + 1, includeInactive, found)) return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// World: structure

World& World::Get() {
    // Runs once, on the first call. The lambda works on w and must not reach Get() again, because
    // re-entering the initialisation of a local static is undefined.
    static World* world = [] {
        auto* w = new World(); // never freed: objects may outlive static destruction order otherwise
        SceneData& s = w->NewScene("Untitled", -1);
        s.loaded = true;
        w->activeScene = s.handle;
        Log::SetFrameSource([] { return Time::frameCount(); });
        return w;
    }();
    return *world;
}

// Handle 0 means "no scene", which lets an unset buildTarget be passed in directly. The kept scene
// is not in scenes and is therefore checked separately.
SceneData* World::FindScene(int handle) {
    if (handle == 0) return nullptr;
    for (auto& s : scenes) {
        if (s->handle == handle) return s.get();
    }
    if (keptScene && keptScene->handle == handle) return keptScene.get();
    return nullptr;
}

// Created on first use and stored apart from scenes, so any walk over all roots has to visit
// keptScene as well. Its handle comes from the same counter as the others, which keeps handles
// distinct.
SceneData& World::KeptScene() {
    if (!keptScene) {
        keptScene = std::make_unique<SceneData>();
        keptScene->handle = nextSceneHandle++;
        keptScene->name = "DontDestroyOnLoad";
        keptScene->loaded = true;
        keptScene->keptObjects = true;
    }
    return *keptScene;
}

SceneData& World::NewScene(std::string name, int buildIndex) {
    auto s = std::make_unique<SceneData>();
    s->handle = nextSceneHandle++;
    s->name = std::move(name);
    s->buildIndex = buildIndex;
    scenes.push_back(std::move(s));
    Changed();
    // The SceneData sits behind its own pointer, so this reference stays valid when scenes grows
    // later.
    return *scenes.back();
}

// Rebuilds the list when membership has moved on since the last build, otherwise returns the
// cached one; the kept scene's objects come last. The reference is to shared storage that a later
// call may refill, so code that runs callbacks while walking should copy first, as EndScope does.
const std::vector<GameObject*>& World::Ordered() {
    if (orderedVersion != membership) {
        ordered.clear();
        for (auto& s : scenes) {
            for (GameObject* root : s->roots)
                CollectTree(*root, ordered);
        }
        if (keptScene) {
            for (GameObject* root : keptScene->roots)
                CollectTree(*root, ordered);
        }
        orderedVersion = membership;
    }
    return ordered;
}

// Refills the three stage lists in hierarchy order when the version has changed or Reconcile or a
// stage has set listsDirty. A behaviour that wants several stages stands in several lists.
void World::RebuildLists() {
    if (listsVersion == version && !listsDirty) return;
    updateList.clear();
    lateList.clear();
    fixedList.clear();
    for (GameObject* go : Ordered()) {
        if (!go->activeInHierarchy_) continue;
        for (const auto& c : go->components_) {
            Behaviour* b = c->behaviour_;
            if (!b || !b->enabledState_) continue;
            if (b->wants_ & Behaviour::kWantsUpdate) updateList.push_back(b);
            if (b->wants_ & Behaviour::kWantsLateUpdate) lateList.push_back(b);
            if (b->wants_ & Behaviour::kWantsFixedUpdate) fixedList.push_back(b);
        }
    }
    listsVersion = version;
    listsDirty = false;
}

// Registers the object and its transform, then links it under the parent or into a scene's roots.
// A parent already being destroyed counts as no parent, so the object becomes a root instead of
// dying with it.
GameObject& World::CreateObject(std::string name, GameObject* parent, int sceneHandle) {
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject& go = *owned;
    go.name_ = std::move(name);
    go.serial_ = nextSerial++;
    ObjectTable::Register(go);
    auto t = std::make_unique<Transform>();
    t->gameObject_ = &go;
    ObjectTable::Register(*t);
    go.transform_ = t.get();
    // The transform goes in first and so takes slot 0, the slot AddComponent overwrites when it
    // installs a specialised transform.
    go.components_.push_back(std::move(t));
    objects.push_back(std::move(owned));

    if (parent && !parent->destroyed_) {
        go.parent_ = parent;
        parent->children_.push_back(&go);
        go.sceneHandle_ = parent->sceneHandle_;
        go.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        // Falls back step by step: the requested scene, the build target, the active scene, the
        // first scene, and at last a new one, so s is never null below. A request for the kept
        // scene is passed over here. With request 0, buildTarget 0 and activeScene 3, the root
        // lands in scene 3.
        SceneData* s = FindScene(sceneHandle);
        if (!s || s->keptObjects) s = FindScene(buildTarget);
        if (!s) s = FindScene(activeScene);
        if (!s && !scenes.empty()) s = scenes.front().get();
        if (!s) {
            SceneData& fresh = NewScene("Untitled", -1);
            fresh.loaded = true;
            activeScene = fresh.handle;
            s = &fresh;
        }
        go.sceneHandle_ = s->handle;
        s->roots.push_back(&go);
        go.activeInHierarchy_ = true;
    }
    if (scopeDepth > 0) Touch(go);
    Changed();
    return go;
}

// Takes ownership in every case, and the result need not be the component passed in: a second
// transform of the same type is freed and the existing one returned. Outside a construction scope
// Awake and OnEnable may run before this returns.
Component* World::AddComponent(GameObject& go, std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (go.destroyed_) {
        Log::Error("AddComponent on '" + go.name() + "' while it is being destroyed; component dropped");
        return nullptr;
    }
    if (auto* nt = dynamic_cast<Transform*>(component.get())) {
        Transform* old = go.transform_;
        // Exact types are compared. The same type keeps the old transform, a plain one may be
        // replaced by a derived one, and a derived one is not replaced by anything else.
        if (typeid(*nt) == typeid(*old)) {
            Log::Warning("'" + go.Path() + "' already has that transform; the existing one is kept");
            return old;
        }
        if (typeid(*old) != typeid(Transform)) {
            Log::Error("'" + go.Path() + "' already has a specialised transform; another one is refused");
            return nullptr;
        }
        // Must come before slot 0 is overwritten, since that assignment ends the life of old.
        nt->CopyPlacementFrom(*old);
        nt->gameObject_ = &go;
        ObjectTable::Register(*nt);
        go.transform_ = nt;
        go.components_[0] = std::move(component); // frees the plain transform
        Changed();
        return nt;
    }
    Component* raw = component.get();
    raw->gameObject_ = &go;
    // The cast result is stored once, so the list building and destruction loops test a pointer
    // instead of casting again.
    raw->behaviour_ = dynamic_cast<Behaviour*>(raw);
    ObjectTable::Register(*raw);
    go.components_.push_back(std::move(component));
    Changed();
    if (Behaviour* b = raw->behaviour_) {
        if (scopeDepth > 0) {
            Touch(go);
        } else {
            Reconcile(*b, true);
        }
    }
    return raw;
}

// Returns the very list that links this object, for callers to edit in place: the parent's
// children, or the roots of its scene. It depends on parent_ and sceneHandle_, so fetch it before
// changing either.
std::vector<GameObject*>& World::Siblings(GameObject& go) {
    if (go.parent_) return go.parent_->children_;
    if (SceneData* s = FindScene(go.sceneHandle_)) return s->roots;
    // Emptied on each use, in case an earlier caller inserted something through the returned
    // reference.
    g_noSiblings.clear();
    return g_noSiblings;
}

// Moves child under parent, or to the roots when parent is null. An index that is negative or past
// the end appends. The refusals come before the first edit, so false means the tree is unchanged.
bool World::Reparent(GameObject& child, GameObject* parent, int index) {
    if (child.destroyed_) return false;
    if (parent && parent->destroyed_) {
        Log::Error("Cannot parent '" + child.Path() + "' to '" + parent->name() + "': it is being destroyed");
        return false;
    }
    // The walk starts at parent itself, so parenting an object to itself is refused too. A cycle
    // would make the recursive walks such as CollectTree run without end.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == &child) {
            Log::Error("Cannot parent '" + child.Path() + "' to its own descendant '" + parent->Path() + "'");
            return false;
        }
    }
    // Has to precede the change of parent_, or Siblings would return the new list and the old one
    // would keep a stale link.
    auto& old = Siblings(child);
    std::erase(old, &child);
    child.parent_ = parent;
    std::vector<GameObject*>* list = nullptr;
    if (parent) {
        list = &parent->children_;
        // A subtree shares one scene handle, so a new parent in another scene carries all
        // descendants over.
        if (parent->sceneHandle_ != child.sceneHandle_) SetSceneRecursive(child, parent->sceneHandle_);
    } else {
        SceneData* s = FindScene(child.sceneHandle_);
        if (!s) s = FindScene(activeScene);
        if (s) {
            if (s->handle != child.sceneHandle_) SetSceneRecursive(child, s->handle);
            list = &s->roots;
        }
    }
    if (list) {
        // The index counts positions after the child's removal. Moving A to index 2 within A, B, C
        // leaves B, C with n = 2, and the insert gives B, C, A.
        const int n = static_cast<int>(list->size());
        const int at = (index < 0 || index > n) ? n : index;
        list->insert(list->begin() + at, &child);
    }
    Changed();
    // Runs last because it can call user callbacks, which should find the links complete.
    ApplyActivity(child);
    return true;
}

void World::SetSiblingIndex(GameObject& go, int index) {
    auto& list = Siblings(go);
    auto it = std::find(list.begin(), list.end(), &go);
    if (it == list.end()) return;
    list.erase(it);
    // Counted after the removal: moving A to index 1 in A, B, C gives B, A, C. Unlike in Reparent,
    // a negative index means the front, not the end.
    const int n = static_cast<int>(list.size());
    const int at = std::clamp(index, 0, n);
    list.insert(list.begin() + at, &go);
    Changed();
}

void World::SetSceneRecursive(GameObject& go, int sceneHandle) {
    go.sceneHandle_ = sceneHandle;
    for (GameObject* c : go.children_)
        SetSceneRecursive(*c, sceneHandle);
}

void World::MoveToScene(GameObject& root, int sceneHandle) {
    SceneData* target = FindScene(sceneHandle);
    if (!target) {
        Log::Error("Cannot move '" + root.name() + "' to a scene that is not loaded");
        return;
    }
    if (root.parent_) {
        Log::Error("Only root objects move between scenes; '" + root.Path() + "' has a parent");
        return;
    }
    if (root.sceneHandle_ == sceneHandle) return;
    // The old list is found through the root's current handle, so this erase must come before
    // SetSceneRecursive.
    std::erase(Siblings(root), &root);
    target->roots.push_back(&root);
    SetSceneRecursive(root, sceneHandle);
    Changed();
}

// ---------------------------------------------------------------------------------------------
// World: lifecycle

void World::SetActive(GameObject& go, bool active) {
    // This changes the object's own flag. Under an inactive parent the effective state stays
    // inactive, and ApplyActivity then finds nothing to do.
    if (go.activeSelf_ == active) return;
    go.activeSelf_ = active;
    ActivityChanged();
    ApplyActivity(go);
}

void World::ApplyActivity(GameObject& go) {
    // Settle the whole subtree first, so each callback sees the final activity of everything.
    std::vector<GameObject*> changed;
    struct Walk {
        static void Run(GameObject& g, std::vector<GameObject*>& out) {
            const bool want = g.activeSelf_ && (!g.parent_ || g.parent_->activeInHierarchy_);
            // An object whose effective state is already right ends the descent, because its
            // children depend on nothing else above them. Switching off A does not go below a
            // child B that was already off.
            if (want == g.activeInHierarchy_) return;
            g.activeInHierarchy_ = want;
            out.push_back(&g);
            for (GameObject* c : g.children_)
                Run(*c, out);
        }
    };
    Walk::Run(go, changed);
    if (changed.empty()) return;
    ActivityChanged();
    const bool activated = go.activeInHierarchy_;
    // Inside a construction scope activation is left to EndScope, while deactivation goes on below
    // and sends OnDisable at once.
    if (activated && scopeDepth > 0) {
        for (GameObject* g : changed)
            Touch(*g);
        return;
    }
    for (GameObject* g : changed) {
        ForEachBehaviour(*g, [&](Behaviour& b) { Reconcile(b, true); });
        // The state is read again because a callback in this loop may have switched the object
        // back on. Routines stop here when the object goes inactive; a behaviour that merely loses
        // its enabled flag keeps them, since Reconcile does not touch routines.
        if (!activated && !g->activeInHierarchy_) {
            ForEachBehaviour(*g, [](Behaviour& b) {
                if (b.routineCount_ > 0) RoutineScheduler::StopAll(b);
            });
        }
    }
}

// Brings one behaviour in line with its flags and does nothing if it already is. Awake needs just
// an active object, so a behaviour with enabled_ false on an active object gets Awake but no
// OnEnable. With allowEnable false, or inside a construction scope, nothing but the OnDisable side
// can happen.
void World::Reconcile(Behaviour& b, bool allowEnable) {
    GameObject& go = *b.gameObject_;
    const bool mayEnable = allowEnable && scopeDepth == 0;
    if (mayEnable && go.activeInHierarchy_ && !b.awoken_ && !b.destroying_) {
        // Set before the call, so that a nested Reconcile out of Awake cannot run it twice. The
        // enabledState_ changes below precede their callbacks for the same reason.
        b.awoken_ = true;
        Guarded("Awake", &b, [&] { b.Awake(); });
    }
    // Worked out after Awake, which may itself have disabled the behaviour or deactivated the
    // object.
    const bool should = go.activeInHierarchy_ && b.enabled_ && b.awoken_ && !b.destroying_;
    if (should && !b.enabledState_) {
        if (!mayEnable) return;
        b.enabledState_ = true;
        listsDirty = true;
        Guarded("OnEnable", &b, [&] { b.OnEnable(); });
        // Queued even if OnEnable has just disabled the behaviour again; RunStarts checks
        // enabledState_ before calling Start.
        QueueStart(b);
    } else if (!should && b.enabledState_) {
        b.enabledState_ = false;
        listsDirty = true;
        Guarded("OnDisable", &b, [&] { b.OnDisable(); });
    }
}

// The flag prevents duplicates and is what EndScope selects by; the id list tells it whether there
// is anything to do.
void World::Touch(GameObject& go) {
    if (go.touched_) return;
    go.touched_ = true;
    touched.push_back(go.id());
}

void World::EndScope() {
    if (touched.empty()) return;
    // List and flags are reset before any callback runs, so a scope opened inside Awake collects
    // its own objects afresh.
    touched.clear();
    // A separate copy, because callbacks may create objects and cause the list behind Ordered() to
    // be refilled. Its order makes parents wake before children, whatever order they were touched
    // in.
    std::vector<GameObject*> list;
    for (GameObject* go : Ordered()) {
        if (go->touched_) {
            go->touched_ = false;
            list.push_back(go);
        }
    }
    for (GameObject* go : list) {
        if (go->destroyed_ || go->IsPendingDestroy()) continue; // destroyed before it woke: it never wakes
        ForEachBehaviour(*go, [&](Behaviour& b) {
            // Tested for each behaviour, since the Awake of an earlier one may have deactivated
            // the object.
            if (go->activeInHierarchy_) Reconcile(b, true);
        });
    }
}

// Stores the id rather than a pointer, so a behaviour freed before RunStarts is skipped.
// startQueued_ stops a disable and enable in between from queuing it twice, and started_ keeps
// Start to a single run.
void World::QueueStart(Behaviour& b) {
    if (b.started_ || b.startQueued_) return;
    b.startQueued_ = true;
    startQueue.push_back(b.id());
}

// ---------------------------------------------------------------------------------------------
// World: destruction

void World::MarkDestroy(Object* object, float delay) {
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("Destroying the Transform of '" + object->name() + "' is not allowed; destroy the game object instead");
        return;
    }
    // A delayed request is just recorded. The object is not marked pending until the time is due,
    // and ProcessDestroys then sends it through here again with delay 0.
    if (delay > 0.f) {
        timedDestroys.push_back({object->id(), TimeData().time + delay});
        return;
    }
    // Already queued, or covered by an ancestor: marking a parent flags its whole subtree, so
    // destroying a child afterwards adds nothing.
    if (object->pendingDestroy_) return;
    struct Mark {
        static void Run(Object& o) {
            o.pendingDestroy_ = true;
            if (auto* go = dynamic_cast<GameObject*>(&o)) {
                for (const auto& c : go->components_)
                    c->pendingDestroy_ = true;
                for (GameObject* child : go->children_)
                    Run(*child);
            }
        }
    };
    Mark::Run(*object);
    // Only the top object is queued; the flagged descendants go with it in DestroyTree.
    destroyQueue.push_back(object->id());
}

void World::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyTree(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponent(*c);
    }
}

// Flags the whole tree first, then runs the callbacks, then unlinks and frees. Nothing in the tree
// is freed until the callbacks are over, and the destroyed_ flag turns a nested request for the
// same objects into a no-op.
void World::DestroyTree(GameObject& root) {
    if (root.destroyed_) return;
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* go : tree) {
        go->destroyed_ = true;
        go->pendingDestroy_ = true;
        for (const auto& c : go->components_) {
            c->pendingDestroy_ = true;
            // With destroying_ set, Reconcile can no longer wake or enable the behaviour, so the
            // pass below yields OnDisable alone.
            if (Behaviour* b = c->behaviour_) b->destroying_ = true;
        }
    }
    // OnDisable for the whole tree first, then OnDestroy, both in hierarchy order.
    for (GameObject* go : tree)
        ForEachBehaviour(*go, [&](Behaviour& b) { Reconcile(b, false); });
    for (GameObject* go : tree) {
        ForEachBehaviour(*go, [&](Behaviour& b) {
            if (b.routineCount_ > 0) RoutineScheduler::StopAll(b);
            // A behaviour that never had Awake gets no OnDestroy either.
            if (b.awoken_) Guarded("OnDestroy", &b, [&] { b.OnDestroy(); });
        });
    }
    // A callback may have hung a live object under a dying one: it becomes a root instead.
    for (GameObject* go : tree) {
        for (std::size_t i = 0; i < go->children_.size();) {
            GameObject* child = go->children_[i];
            if (!child->destroyed_) {
                Log::Warning("'" + child->name() + "' was parented to '" + go->name() +
                             "' while that was being destroyed; it stays as a root");
                Reparent(*child, nullptr, -1);
                // No step of i here: Reparent has taken the child out of children_, so the next
                // one now stands at i.
                continue;
            }
            ++i;
        }
    }
    // Unlinks the tree from a surviving parent or scene, which would otherwise keep a dangling
    // pointer. The links inside the tree vanish with the objects.
    std::erase(Siblings(root), &root);
    root.parent_ = nullptr;
    for (GameObject* go : tree) {
        // Marking first lets one pass over objects free the whole tree, instead of a search for
        // each object.
        go->freeing_ = true;
        std::erase(touched, go->id());
    }
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& p) { return p->freeing_; });
    Changed();
}

void World::DestroyComponent(Component& c) {
    if (dynamic_cast<Transform*>(&c)) return;
    GameObject& go = *c.gameObject_;
    // DestroyTree is already handling this object's components and will free them together.
    if (go.destroyed_) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        // Stops a second entry when OnDisable or OnDestroy destroys the same component again.
        if (b->destroying_) return;
        b->destroying_ = true;
        b->pendingDestroy_ = true;
        Reconcile(*b, false);
        if (b->routineCount_ > 0) RoutineScheduler::StopAll(*b);
        if (b->awoken_) Guarded("OnDestroy", b, [&] { b->OnDestroy(); });
    }
    // Frees the component, so c and b are dangling from here on; go was taken earlier and remains
    // valid.
    std::erase_if(go.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    Changed();
}

void World::ProcessDestroys() {
    if (!timedDestroys.empty()) {
        // Splits the timed list in place: due entries go to destroyWork and the rest slide to the
        // front. With due times 1, 5, 2 and now = 2, the 5 moves to slot 0 and the list shrinks to
        // one entry. The tolerance lets an entry due at 2.5 go when now is 2.499995.
        const double now = TimeData().time;
        std::size_t keep = 0;
        for (std::size_t i = 0; i < timedDestroys.size(); ++i) {
            if (timedDestroys[i].due <= now + 1e-5) { // float frame times must not slip a frame
                destroyWork.push_back(timedDestroys[i].id);
            } else {
                timedDestroys[keep++] = timedDestroys[i];
            }
        }
        timedDestroys.resize(keep);
        for (ObjectId id : destroyWork) {
            if (Object* o = ObjectTable::Lookup(id)) MarkDestroy(o, 0.f);
        }
        destroyWork.clear();
    }
    // OnDestroy may destroy more; those go in the same frame, within reason.
    for (int round = 0; round < 16 && !destroyQueue.empty(); ++round) {
        // The swap leaves destroyQueue empty for callbacks to fill while this batch is walked;
        // they form the next round. What remains after 16 rounds waits for the next call.
        destroyWork.swap(destroyQueue);
        for (ObjectId id : destroyWork) {
            if (Object* o = ObjectTable::Lookup(id)) DestroyNow(o);
        }
        destroyWork.clear();
    }
}

// Destroys everything at once without the queue, repeating because OnDestroy may create new roots,
// and ends with a single empty scene. Handles are not restarted, so one from before the reset does
// not match the new scene.
void World::Clear() {
    for (int round = 0; round < 8; ++round) {
        // Ids are copied first because DestroyTree edits the root lists, and a callback may free a
        // root that is still to come.
        std::vector<ObjectId> roots;
        for (auto& s : scenes) {
            for (GameObject* r : s->roots)
                roots.push_back(r->id());
        }
        if (keptScene) {
            for (GameObject* r : keptScene->roots)
                roots.push_back(r->id());
        }
        if (roots.empty()) break;
        for (ObjectId id : roots) {
            if (auto* go = static_cast<GameObject*>(ObjectTable::Lookup(id))) DestroyTree(*go);
        }
    }
    if (!objects.empty()) {
        Log::Warning("Engine reset: objects kept being created during destruction; freed without callbacks");
        // The root lists are emptied before the objects are freed, so they hold no dangling
        // pointers.
        for (auto& s : scenes)
            s->roots.clear();
        if (keptScene) keptScene->roots.clear();
        objects.clear();
    }
    RoutineScheduler::Clear();
    scenes.clear();
    keptScene.reset();
    touched.clear();
    startQueue.clear();
    startWork.clear();
    destroyQueue.clear();
    destroyWork.clear();
    timedDestroys.clear();
    updateList.clear();
    lateList.clear();
    fixedList.clear();
    buildTarget = 0;
    Changed();
    SceneData& s = NewScene("Untitled", -1);
    s.loaded = true;
    activeScene = s.handle;
}

// ---------------------------------------------------------------------------------------------
// World: frame stages

void World::RunStarts() {
    // Start may create and enable more behaviours; they start in this same stage.
    for (int round = 0; round < 32 && !startQueue.empty(); ++round) {
        // As in ProcessDestroys, new entries go to the emptied queue and form the next round; any
        // left after 32 rounds stay for the next call.
        startWork.swap(startQueue);
        for (ObjectId id : startWork) {
            // The cast holds because QueueStart, which fills this queue, takes only behaviours.
            auto* b = static_cast<Behaviour*>(ObjectTable::Lookup(id));
            if (!b) continue;
            b->startQueued_ = false;
            if (b->started_ || !b->enabledState_) continue; // a disabled one is queued again by OnEnable
            // Set before the call, so a Start that disables and re-enables its own behaviour is
            // not queued again.
            b->started_ = true;
            Guarded("Start", b, [b] { b->Start(); });
        }
        startWork.clear();
    }
}

void World::RunUpdates() {
    RebuildLists();
    // The list is not rebuilt during the walk: what is added now waits for the next stage, what is
    // disabled or deactivated now fails enabledState_, and nothing is freed before the frame's end.
    const std::vector<Behaviour*>& list = updateList;
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        Behaviour* b = list[i];
        // A behaviour enabled after the last RunStarts may already be listed, but it gets no
        // update until its Start has run.
        if (!b->started_ || !b->enabledState_) continue;
        Guarded("Update", b, [b] { b->Update(); });
        // If the wants bit was cleared during the call, the next rebuild drops the behaviour from
        // the list.
        if (!(b->wants_ & Behaviour::kWantsUpdate)) listsDirty = true;
    }
}

void World::RunLateUpdates() {
    // Rebuilt again, so changes made since the previous stage count here.
    RebuildLists();
    const std::vector<Behaviour*>& list = lateList;
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        Behaviour* b = list[i];
        if (!b->started_ || !b->enabledState_) continue;
        Guarded("LateUpdate", b, [b] { b->LateUpdate(); });
        if (!(b->wants_ & Behaviour::kWantsLateUpdate)) listsDirty = true;
    }
}

void World::RunFixedUpdates() {
    RebuildLists();
    const std::vector<Behaviour*>& list = fixedList;
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        Behaviour* b = list[i];
        if (!b->started_ || !b->enabledState_) continue;
        Guarded("FixedUpdate", b, [b] { b->FixedUpdate(); });
        if (!(b->wants_ & Behaviour::kWantsFixedUpdate)) listsDirty = true;
    }
}

// ---------------------------------------------------------------------------------------------
// GameObject

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    World& w = World::Get();
    // A nonzero buildTarget takes precedence over the active scene; a parent overrides both.
    return w.CreateObject(std::move(name), parent, w.buildTarget ? w.buildTarget : w.activeScene);
}

GameObject& GameObject::Create(std::string name, Scene scene) {
    // A handle that matches no scene is not an error: CreateObject goes through its fallbacks.
    return World::Get().CreateObject(std::move(name), nullptr, scene.handle());
}

void GameObject::SetActive(bool active) {
    if (destroyed_) return;
    World::Get().SetActive(*this, active);
}

// Builds the path from the object upwards, putting each ancestor in front: C, then B/C, then
// A/B/C. The scene name is not included.
std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* p = parent_; p; p = p->parent_)
        path = p->name_ + "/" + path;
    return path;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    return World::Get().AddComponent(*this, std::move(component));
}

// A name with a slash is searched as a path, any other across all scenes in hierarchy order.
// Inactive objects are passed over and the first match wins.
GameObject* GameObject::Find(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return FindByPath(name, false);
    return FindByName(name, false);
}

GameObject* GameObject::FindByName(std::string_view name, bool includeInactive) {
    for (GameObject* go : World::Get().Ordered()) {
        if ((includeInactive || go->activeInHierarchy_) && go->name_ == name) return go;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : World::Get().Ordered()) {
        if (go->activeInHierarchy_ && go->tag == tag) return go;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return FindByTag(tag, false);
}

std::vector<GameObject*> GameObject::FindByTag(std::string_view tag, bool includeInactive) {
    std::vector<GameObject*> out;
    for (GameObject* go : World::Get().Ordered()) {
        if ((includeInactive || go->activeInHierarchy_) && go->tag == tag) out.push_back(go);
    }
    return out;
}

GameObject* GameObject::FindByPath(std::string_view path, bool includeInactive) {
    World& w = World::Get();
    std::string_view sceneName;
    const std::size_t colon = path.find(':');
    // A colon before the first slash ends a scene name: "Level:/Root/Arm" gives scene "Level" and
    // parts Root, Arm, and "Level:Root" works as well. In "Root/a:b" the colon comes later and
    // belongs to the object's name.
    if (colon != std::string_view::npos && colon < path.find('/')) {
        sceneName = path.substr(0, colon);
        path.remove_prefix(colon + 1);
    }
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    std::vector<std::string_view> parts;
    // A trailing slash adds no part, so "A/" equals "A", but "A//B" has an empty middle part that
    // matches only an object with an empty name. The parts are views into the caller's text.
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    if (parts.empty()) return nullptr;
    auto search = [&](SceneData& s) -> GameObject* {
        GameObject* found = nullptr;
        for (GameObject* root : s.roots) {
            if (MatchPath(*root, parts, 0, includeInactive, found)) return found;
        }
        return nullptr;
    };
    // Scenes are tried in order and the kept scene last. An empty scene name searches them all.
    for (auto& s : w.scenes) {
        if (!sceneName.empty() && s->name != sceneName) continue;
        if (GameObject* go = search(*s)) return go;
    }
    if (w.keptScene && (sceneName.empty() || sceneName == w.keptScene->name)) return search(*w.keptScene);
    return nullptr;
}

std::vector<GameObject*> GameObject::All(bool includeInactive) {
    std::vector<GameObject*> out;
    for (GameObject* go : World::Get().Ordered()) {
        if (includeInactive || go->activeInHierarchy_) out.push_back(go);
    }
    return out;
}

namespace detail {
// Hands out the cached list itself, so a later structure change and call may refill it under the
// holder.
const std::vector<GameObject*>& OrderedObjects() {
    return World::Get().Ordered();
}
std::uint64_t StructureVersion() {
    return World::Get().version;
}
std::uint64_t MembershipVersion() {
    return World::Get().membership;
}
} // namespace detail

// ---------------------------------------------------------------------------------------------
// ConstructionScope

ConstructionScope::ConstructionScope() {
    // Scopes nest by counting: an inner one closing from depth 2 to 1 wakes nothing, and the step
    // to 0 runs EndScope, where Reconcile may enable again.
    ++World::Get().scopeDepth;
}

ConstructionScope::~ConstructionScope() {
    World& w = World::Get();
    if (--w.scopeDepth == 0) w.EndScope();
}

bool ConstructionScope::active() {
    return World::Get().scopeDepth > 0;
}

} // namespace engine
