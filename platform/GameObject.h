#pragma once
// GameObject: a named thing in a scene, holding a Transform and components, active or not, with a
// place in the hierarchy. The engine owns every game object; code keeps Ref<GameObject> and uses
// the raw pointers and references below only for the length of one call. Functions return a
// reference when the result always exists and a pointer when it may be null.
//
// Lookups (Find*, FindObjectsOfType, GetComponentsInChildren) run in hierarchy order: scenes in
// load order with the kept-objects scene last, roots in sibling order, depth first, components in
// the order they were added. For objects built by the content loader that is also creation order.

#include "platform/Component.h"
#include "platform/Scene.h"
#include "platform/Transform.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class GameObject : public Object {
  public:
    /// A new active root object in the active scene (or, while a scene is being built, in that
    /// scene), or a child of `parent` in the parent's scene. Returns the object, always.
    static GameObject& Create(std::string name, GameObject* parent = nullptr);
    static GameObject& Create(std::string name, Scene scene);

    void SetName(std::string name) { name_ = std::move(name); }
    /// Defaults to "Untagged". Tags and layers are not checked against the project here.
    std::string tag = "Untagged";
    /// 0 .. 31; out-of-range values match no layer mask.
    int layer = 0;
    bool CompareTag(std::string_view t) const { return tag == t; }

    // activation
    bool activeSelf() const { return activeSelf_; }
    /// Active itself and all its ancestors.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Runs OnEnable/OnDisable (and the first Awake) down the subtree as its activity changes.
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene scene() const { return Scene(sceneHandle_); }
    /// "Root/Child/Leaf" within its scene.
    std::string Path() const;

    // components
    /// Adds a component and, if the object is active, runs its Awake and OnEnable before
    /// returning. A Transform subclass replaces the current transform (keeping its placement and
    /// the hierarchy); a second plain Transform is refused (null). Returns the added component.
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T> T* AddComponent() { return static_cast<T*>(AddComponent(std::make_unique<T>())); }
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    /// This object first, then its descendants depth first; active objects only unless told.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// This object, then its ancestors.
    template <class T> T* GetComponentInParent() const;
    /// The components in order (the transform first).
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // finding
    /// The first active object with this name; a name with '/' is a path (see FindByPath).
    static GameObject* Find(std::string_view name);
    static GameObject* FindByName(std::string_view name, bool includeInactive = false);
    /// The first active object with this tag.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    static std::vector<GameObject*> FindByTag(std::string_view tag, bool includeInactive = false);
    /// "Root/Child/Leaf" from a root of any loaded scene, or "Scene:Root/Child" within one scene.
    /// Every step must be active unless includeInactive.
    static GameObject* FindByPath(std::string_view path, bool includeInactive = false);
    /// Every object in hierarchy order.
    static std::vector<GameObject*> All(bool includeInactive = true);

    /// The object's transform parent (null for a root).
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }

    ~GameObject() override;

  private:
    friend class Object;
    friend class Transform;
    friend class SceneManager;
    friend struct World;
    GameObject() = default;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    int sceneHandle_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool touched_ = false;     ///< queued for the end of the current ConstructionScope
    bool destroyed_ = false;   ///< final destruction under way
    bool freeing_ = false;     ///< about to be freed by the destruction in progress
    std::uint64_t serial_ = 0; ///< creation order
};

/// While one is alive, Awake/OnEnable of new objects and components and of activations are held
/// back; when the outermost ends they run for everything held, in hierarchy order. The content
/// loader builds a scene or template inside one and sets every field before it ends.
/// Deactivations and OnDisable are not held back.
class ConstructionScope {
  public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
    /// A scope is alive.
    static bool active();
};

namespace detail {
/// Objects in hierarchy order (cached until the next structural change).
const std::vector<GameObject*>& OrderedObjects();
} // namespace detail

// ---- templates ----

namespace detail {
/// dynamic_cast<T*>(c), answered from what the first cast of each dynamic type found: a component
/// of a given class always casts to T the same way (components derive singly from Component), and
/// the runtime's cast walks the class's bases comparing type names, which the frame's lookups
/// would otherwise pay for every component they pass.
template <class T> T* CastComponent(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        struct Known {
            const std::type_info* type;
            std::ptrdiff_t offset; // from the Component to the T, or kNotT
        };
        static constexpr std::ptrdiff_t kNotT = PTRDIFF_MIN;
        static std::vector<Known> known; // per T; facts about classes never go stale
        if (!c) return nullptr;
        const std::type_info* type = &typeid(*c);
        for (const Known& k : known) {
            if (k.type != type) continue;
            return k.offset == kNotT ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.offset);
        }
        T* t = dynamic_cast<T*>(c);
        known.push_back({type, t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNotT});
        return t;
    }
}
} // namespace detail

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = detail::CastComponent<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    struct Walk {
        static void Run(const GameObject& go, bool inactive, std::vector<T*>& out) {
            if (!inactive && !go.activeInHierarchy()) return;
            for (const auto& c : go.components()) {
                if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
            }
            for (GameObject* child : go.children())
                Run(*child, inactive, out);
        }
    };
    Walk::Run(*this, includeInactive, out);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->parent_) {
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

namespace detail {
/// Moves on with every change that can alter a lookup's answer (objects and components made or
/// destroyed, re-parenting, sibling order, activation).
std::uint64_t StructureVersion();
/// The same without activation: moves on only when what is in the world, or its order, changes.
std::uint64_t MembershipVersion();

/// The answer of FindObjectsOfType<T>, kept until the structure changes: engine modules ask the
/// same question every frame, and a walk with a dynamic_cast per component is not cheap. Showing
/// or hiding objects only filters the kept list of every T again.
template <class T> const std::vector<T*>& CachedObjectsOfType(bool includeInactive) {
    struct Cache {
        std::uint64_t allVersion = 0, activeVersion = 0;
        std::vector<T*> all, active;
    };
    static Cache cache;
    if (const std::uint64_t members = MembershipVersion(); cache.allVersion != members) {
        cache.all.clear();
        for (GameObject* go : OrderedObjects()) {
            for (const auto& c : go->components()) {
                if (auto* t = detail::CastComponent<T>(c.get())) cache.all.push_back(t);
            }
        }
        cache.allVersion = members;
    }
    if (includeInactive) return cache.all;
    if (const std::uint64_t now = StructureVersion(); cache.activeVersion != now) {
        cache.active.clear();
        for (T* t : cache.all)
            if (t->gameObject().activeInHierarchy()) cache.active.push_back(t);
        cache.activeVersion = now;
    }
    return cache.active;
}
} // namespace detail

template <class T> std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    return detail::CachedObjectsOfType<T>(includeInactive);
}

template <class T> T* Object::FindObjectOfType(bool includeInactive) {
    const std::vector<T*>& all = detail::CachedObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

} // namespace engine
