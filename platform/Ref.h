#pragma once
// Ref<T>: the weak handle components keep to other objects and components. It stores the target's
// id (table slot + generation) and resolves it on every access, so it reads as null once the target
// has been destroyed at the end of the frame, and a later object in the same slot never revives it.
// Hold a raw pointer only for the length of one call.

#include "platform/Object.h"

#include <cstddef>
#include <type_traits>

namespace engine {

template <class T> class Ref {
  public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    /// Null for a null pointer and for an object the engine has not registered (not yet added).
    Ref(T* object) {
        if (object) id_ = static_cast<const Object*>(object)->id();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or null once it has been destroyed.
    T* Get() const { return static_cast<T*>(ObjectTable::Lookup(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// Alive and not already marked for destruction.
    bool IsAlive() const {
        const T* t = Get();
        return t && !static_cast<const Object*>(t)->IsPendingDestroy();
    }
    /// The id the handle was made with (kept after the target is gone).
    ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }

    /// Two handles are equal when they name the same live object or both read as null.
    template <class U> bool operator==(const Ref<U>& o) const {
        const bool a = static_cast<bool>(*this);
        const bool b = static_cast<bool>(o);
        if (!a || !b) return a == b;
        return id_ == o.id();
    }
    bool operator==(std::nullptr_t) const { return !*this; }
    bool operator==(const T* p) const { return Get() == p; }

  private:
    ObjectId id_;
};

/// The handle as a handle to a more derived type, null when the target is not a U.
template <class U, class T> Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

} // namespace engine

/// Hashes the id the handle was made with: fine as a key while the target lives; a dead handle in a
/// map stays under its old id (prune dead keys rather than look them up).
template <class T> struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<engine::ObjectId>{}(r.id()); }
};
