#pragma once
// The base of everything the engine owns and hands out handles to: game objects and their
// components. Every live Object has a slot in one global table (index + generation), which is what
// Ref<T> resolves through; a slot's generation moves on when its object is destroyed, so a stale
// handle never reaches a reused slot. Only the engine creates and destroys Objects.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

template <class T> class Ref;
class GameObject;

/// The identity of an Object: its table slot and the slot's generation when it was registered.
/// Generation 0 is never used, so a zero id is the null id.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
  public:
    Object() = default;
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The object's name; a component reports its game object's name.
    virtual const std::string& name() const { return name_; }
    ObjectId id() const { return id_; }
    /// A stable integer for logs and dictionaries (unique among live and past objects of this run).
    std::int64_t InstanceId() const { return (static_cast<std::int64_t>(id_.generation) << 32) | id_.index; }

    /// True once Destroy has taken effect for this object (or for its game object), before the
    /// end-of-frame destruction that frees it. Refs to it stay non-null until then.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    /// Destroys a game object (with its children) or a component at the end of the frame, or after
    /// `delay` seconds of scaled time. Null is ignored. Destroying a Transform is refused.
    static void Destroy(Object* object, float delay = 0.f);
    static void Destroy(Object& object, float delay = 0.f) { Destroy(&object, delay); }
    template <class T> static void Destroy(const Ref<T>& ref, float delay = 0.f) {
        Destroy(static_cast<Object*>(ref.Get()), delay);
    }
    /// Destroys at once, calling OnDisable/OnDestroy. Inside engine callbacks (Update, routines,
    /// hooks) this would pull objects out from under the frame's traversal, so there it is refused
    /// with a warning and the object is destroyed at the end of the frame instead.
    static void DestroyImmediate(Object* object);

    /// Keeps a root game object (or a component's root game object) across single scene loads by
    /// moving it to the "DontDestroyOnLoad" scene. A non-root object is refused with a warning.
    static void DontDestroyOnLoad(Object* object);
    static void DontDestroyOnLoad(Object& object) { DontDestroyOnLoad(&object); }

    /// Every component of type T in every loaded scene, in hierarchy order (scenes in load order,
    /// the kept-objects scene last; roots in sibling order, depth first; components in order).
    /// Defined in GameObject.h.
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);

  protected:
    std::string name_;

  private:
    friend class ObjectTable;
    friend struct World;
    ObjectId id_;
    bool pendingDestroy_ = false;
};

/// The global slot table behind Ref<T>. Engine-internal apart from Lookup.
class ObjectTable {
  public:
    /// The live object with this id, or null when it was destroyed (or never registered).
    static Object* Lookup(ObjectId id) {
        const auto& s = slots_;
        if (id.index >= s.size()) return nullptr;
        const Slot& slot = s[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static void Register(Object& object);
    static void Unregister(Object& object);
    /// Live objects in the table (tests use it to check that nothing leaked).
    static std::size_t LiveCount();

  private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1; ///< generation of the current (or next) occupant
    };
    static std::vector<Slot>& Slots() { return slots_; }
    /// Constant-initialised, so it is there before any static object registers and after the last
    /// one is gone.
    static inline constinit std::vector<Slot> slots_;
    static std::vector<std::uint32_t>& FreeList();
};

} // namespace engine

template <> struct std::hash<engine::ObjectId> {
    std::size_t operator()(const engine::ObjectId& id) const noexcept {
        return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(id.generation) << 32) | id.index);
    }
};
